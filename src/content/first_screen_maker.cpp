/*
 * One-shot component: its first update calls makeFirstScreen if an engine is current, then
 * disables itself and destroys its object.
 */
#include "content/first_screen_maker.h"

#include "content/game_assets.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace content {

void FirstScreenMaker::update() {
    if (eng::Engine* engine = eng::Engine::current()) makeFirstScreen(*engine);
    setEnabled(false);
    gameObject()->scene()->destroy(gameObject());
}

}  // namespace content
