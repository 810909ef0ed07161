/*
 * Adds speed times the frame's seconds to the local z angle, wrapped at 360.
 */
#include "effects/spin.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"

void Spin::update() {
    eng::Vec3 e = transform().localEulerAngles();
    e.z = std::fmod(e.z + speed * eng::Time::deltaTime(), 360.f);
    transform().setLocalEulerAngles(e);
}
