#include "run/events.h"

#include "platform/game_object.h"
#include "platform/scene.h"

void Events::ReplayLevel() {
    if (eng::Scene* s = eng::Scene::current()) s->requestReload();
}
