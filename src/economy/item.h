#pragma once
#include <array>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

enum class Sound : int;  // audio/sound.h

// A wearable item's shop entry. Its state lives in the store under "shop" + its item
// number (itemIndex + 100 * itemType): 0 locked, 1 owned, 2 worn. One item per type is
// worn at a time; the worn one shows on the hero and on the shop's preview figure.
class item : public eng::Behaviour<item> {
public:
    static constexpr int kTypes = 4;
    static constexpr int kHat = 1;

    eng::SpriteRenderer* realItem = nullptr;  // on the hero, enabled only while worn
    eng::GameObject* shopItem = nullptr;      // on the preview figure, shown only while worn
    eng::Image* itemImage = nullptr;
    eng::Image* shopBackground = nullptr;
    eng::Color hiddenColor{0.2f, 0.2f, 0.25f, 1};
    eng::Color normalBackgroundColor = eng::Color::white();
    eng::Color selectedBackgroundColor = eng::Color::white();
    // The item's stored index within its type, from its number in the scene data (not its
    // place in the shop, which may change); index 0 is the type's starting item.
    int itemIndex = 0;
    int itemType = 0;  // 0 drill (sets the cut sound), 1 hat (can be taken off), 2 face, 3 back
    eng::Button* itemButton = nullptr;
    bool legendary = false;
    bool unlocked = false;  // owned as soon as the entry is first hidden
    Sound drillSound;       // the cut sound while worn (drills); NormalHit until the builder sets it
    int questNumber = 0;    // 0: the item dialog; n: quest dialog n

    // The item recorded as worn in each slot, shared by all entries (a destroyed entry
    // leaves its slot empty).
    static std::array<item*, kTypes> currentItems;

    item();

    bool ticks() const override { return true; }
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    void setItem();
    void Equip();
    void Unequip();
    void Unlock();
    void Lock();
    void openPopUp();
    void playClickSound();
    void playChangeSound();

    int itemNumber() const;
    int state() const;  // the stored value, whatever it is

private:
    void takeOffHat();
    bool hasSlot() const { return itemType >= 0 && itemType < kTypes; }
};
