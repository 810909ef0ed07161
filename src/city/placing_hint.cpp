#include "city/placing_hint.h"

#include "city/lots.h"
#include "run/run_phase.h"
#include "ui/shown.h"

void PlacingHint::update() {
    const bool placing = controllerPresent() && isShown(lots().buildingPlacers);
    if (hint && hint->activeSelf() != placing) hint->setActive(placing);
}
