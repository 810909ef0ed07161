#include "economy/shop_start_guard.h"

#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "platform/log.h"
#include "run/run_phase.h"

void ShopStartGuard::start() {
    if (itemsAndQuests().allSet || !runPhase().shopPanelShown()) return;
    eng::logLine("shop: an item slot has nothing to wear; the start-up closes the shop anyway");
    shop().closeShopPanel(false);
}
