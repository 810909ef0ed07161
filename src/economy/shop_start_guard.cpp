/*
 * On start, silently closes a shop that is still open while the item slots are not all set.
 */
#include "economy/shop_start_guard.h"

#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "platform/log.h"

void ShopStartGuard::start() {
    if (itemsAndQuests().allSet || !shop().shopPanelShown()) return;
    eng::logLine("shop: an item slot has nothing to wear; the start-up closes the shop anyway");
    shop().closeShopPanel(false);
}
