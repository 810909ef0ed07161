/*
 * Null-tolerant helpers: setShown changes only the object's own flag, while isShown also needs
 * every parent active.
 */
#include "ui/shown.h"

#include "platform/game_object.h"

void setShown(eng::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}
bool isShown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
