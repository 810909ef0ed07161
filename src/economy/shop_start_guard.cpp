/*
 * Closes the shop without a click sound if it is open at start-up while allSet is still false.
 */
#include "economy/shop_start_guard.h"

#include "platform/log.h"
#include "run/player_manager.h"

void ShopStartGuard::start() {
    PlayerManager* pm = PlayerManager::instance;
    if (!pm || pm->allSet || !pm->shopPanelShown()) return;
    eng::logLine("shop: an item slot has nothing to wear; the start-up closes the shop anyway");
    pm->closeShopPanel(false);
}
