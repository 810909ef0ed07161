#pragma once
// The game controller's part for items, quests and the rewards of the goals. Its operations are defined in
// economy/items.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this header
// and reaches it through itemsAndQuests().
#include <vector>

#include "platform/game_object.h"
#include "platform/ui.h"

class item;

enum class Sound : int;  // audio/sound.h

struct ItemsAndQuests {
    ItemsAndQuests();

    Sound drillSound;     // sound of every cut: NormalHit, then the worn drill item's (item::setItem)
    bool allSet = false;  // every item slot found its worn item (item::start)
    eng::GameObject* itemDialog = nullptr;       // the dialog that sells a locked item (scene)
    std::vector<eng::GameObject*> questDialogs;  // quest dialogs; quest n is [n - 1] (scene)
    item* lockedItem = nullptr;                  // the item the dialog offers (item::openPopUp)
    int itemCost = 0;                            // its price: 10 diamonds, 30 if legendary (item::openPopUp)
    eng::Text* costText = nullptr;               // the dialog's price (scene; item::openPopUp)
    std::vector<eng::GameObject*> rewardPanels;  // [0]-[3] the height goals', [4] the deaths goal's (scene)

    /// The item dialog's buy button: lockedItem for itemCost diamonds.
    void Unlock();
    void closeItemDialog();
    void closeQuestDialogs();
    /// Shows reward panel `ind` alone, with the legendary chest sound.
    void openRewardPanel(int ind);
    void closeRewardPanel(int ind);
};

/// The controller's ItemsAndQuests (a controller must be in the scene).
ItemsAndQuests& itemsAndQuests();
