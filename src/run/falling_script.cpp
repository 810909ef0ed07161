/*
 * Each update applies one step of motion, then either counts down or, once time is spent, destroys
 * the object.
 */
#include "run/falling_script.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/time.h"

void fallingScript::update() {
    auto& t = transform();
    t.setPosition(t.position() + fallingSpeed);
    t.setLocalEulerAngles(t.localEulerAngles() + rotatingSpeed);
    if (time > 0)
        time -= eng::Time::deltaTime();
    else
        gameObject()->scene()->destroy(gameObject());
}
