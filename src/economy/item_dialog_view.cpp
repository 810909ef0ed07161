/*
 * When enabled, copies the chosen item's picture and title into the dialog, so lockedItem must be
 * set before that.
 */
#include "economy/item_dialog_view.h"

#include "economy/item.h"
#include "run/player_manager.h"

void ItemDialogView::onEnable() {
    PlayerManager* pm = PlayerManager::instance;
    item* it = pm ? pm->lockedItem : nullptr;
    if (!it) return;
    if (icon && it->itemImage) icon->sprite = it->itemImage->sprite;
    if (name)
        if (auto* info = it->gameObject()->getComponent<ItemInfo>()) name->setText(info->title);
}
