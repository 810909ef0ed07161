/*
 * Moves each cloud left by the frame time and wraps it round.
 */
#include "effects/cloud_drift.h"

#include "platform/game_object.h"
#include "platform/time.h"

void CloudDrift::update() {
    const float dt = eng::Time::deltaTime();
    for (size_t i = 0; i < clouds.size(); ++i) {
        eng::GameObject* c = clouds[i];
        eng::Vec3 p = c->transform().position();
        // Bigger clouds (nearer) drift faster; three paces in turn.
        const float pace = speed * (0.6f + 0.2f * float(i % 3)) * c->transform().localScale().x;
        p.x -= pace * dt;
        // Adding the whole span keeps the overshoot: with wrapX 7.5, -7.6 becomes 7.4, not 7.5.
        if (p.x < -wrapX) p.x += 2 * wrapX;
        c->transform().setPosition(p);
    }
}
