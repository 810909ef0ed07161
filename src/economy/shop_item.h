#pragma once
#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

// One skin entry of the shop: an animated preview, the action button and the progress
// text of the two skins that are earned (2 by deaths, 4 by watching ads).
class shopItem : public eng::Behaviour<shopItem> {
public:
    // Preview cycle (see previewStep).
    std::vector<float> animFrames;
    int curSprite = 0;
    float animcounter = 0;
    eng::Image* skinImage = nullptr;
    std::vector<eng::SpritePtr> sprites;

    int price = 0;  // coins; deaths for skin 2; completed ads for skin 4
    int skinNum = 0;
    eng::Button* button = nullptr;
    eng::Image* buttonimg = nullptr;
    // [0] the offer of a skin not owned, [1] the equip action, [2] the equipped state.
    std::array<eng::GameObject*, 3> buttonTexts{};
    eng::Text* progressText = nullptr;

    static constexpr int kDeathsSkin = 2;
    static constexpr int kAdSkin = 4;

    bool ticks() const override { return true; }
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    // Brings the button, its labels, its colour and the progress text up to date with the
    // store, and makes skins 2 and 4 owned once their counts reach the price.
    void setButton();
    void buySkin();
    void EquipSkin();

    // setButton of every entry in the scene (after a purchase, an equip or an ad reward).
    static void refreshAll();

private:
    void setColor(int index);
    static std::vector<shopItem*>& entries();
};
