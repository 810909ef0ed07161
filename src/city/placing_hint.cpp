/*
 * Each update matches the hint to buildingPlacers; without a PlayerManager the hint is hidden.
 */
#include "city/placing_hint.h"

#include "run/player_manager.h"

void PlacingHint::update() {
    const PlayerManager* pm = PlayerManager::instance;
    const bool placing = pm && isShown(pm->buildingPlacers);
    if (hint && hint->activeSelf() != placing) hint->setActive(placing);
}
