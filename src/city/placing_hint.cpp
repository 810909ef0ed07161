/*
 * Polls the lots' tap-target holder each update; the hint switches only on a change.
 */
#include "city/placing_hint.h"

#include "city/lots.h"
#include "ui/shown.h"

void PlacingHint::update() {
    const bool placing = isShown(lots().buildingPlacers);
    if (hint && hint->activeSelf() != placing) hint->setActive(placing);
}
