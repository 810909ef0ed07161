#include "ui/show_while.h"

#include "run/player_manager.h"

void ShowWhile::update() {
    bool on = (rule ? rule() : isShown(target)) != invert;
    if (group && group->activeSelf() != on) group->setActive(on);
}
