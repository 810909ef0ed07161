/*
 * Fills in the picture and title once, as the dialog is enabled, so lockedItem must be chosen
 * before that.
 */
#include "economy/item_dialog_view.h"

#include "economy/item.h"
#include "economy/items_and_quests.h"

void ItemDialogView::onEnable() {
    item* it = itemsAndQuests().lockedItem;
    if (!it) return;
    if (icon && it->itemImage) icon->sprite = it->itemImage->sprite;
    if (name)
        if (auto* info = it->gameObject()->getComponent<ItemInfo>()) name->setText(info->title);
}
