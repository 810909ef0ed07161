#pragma once
#include <string>

#include "platform/ui.h"

// What the dialogs say about an item (on the item's object).
class ItemInfo : public eng::Behaviour<ItemInfo> {
public:
    std::string title;
};

// Fills a dialog with the item it is about (the controller's `lockedItem`).
class ItemDialogView : public eng::Behaviour<ItemDialogView> {
public:
    eng::Image* icon = nullptr;
    eng::Text* name = nullptr;
    void onEnable() override;
};
