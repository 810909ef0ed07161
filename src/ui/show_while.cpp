/*
 * Sets the group's active flag on each update from the rule or, without one, the target; a null
 * target counts as hidden.
 */
#include "ui/show_while.h"

#include "platform/game_object.h"
#include "ui/shown.h"

void ShowWhile::update() {
    bool on = (rule ? rule() : isShown(target)) != invert;
    if (group && group->activeSelf() != on) group->setActive(on);
}
