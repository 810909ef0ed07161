#include "effects/row_squash.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/hero.h"
#include "run/run_phase.h"

void RowSquash::update() {
    BeamWalk& beam = beamWalk();
    const bool rising = runPhase().started && !runPhase().isFalling && heroPosition().y < beam.targetHeight;
    if (rising_ && !rising && beam.metalPart) {
        // The rise just ended: the beam under the hero lands.
        if (row_ && row_ != beam.metalPart) apply(0);
        row_ = beam.metalPart;
        age_ = -eng::Time::deltaTime();  // the landing frame itself shows its first moment
    }
    rising_ = rising;
    if (!row_ || age_ >= kSeconds) return;
    age_ += eng::Time::deltaTime();
    const float t = std::min(age_ / kSeconds, 1.f);
    // Down fast, then a small overshoot back up, then still.
    apply(t >= 1 ? 0 : depth * std::sin(t * 3.14159f * 1.5f) * (1 - t));
}

void RowSquash::apply(float amount) {
    squash_ = amount;
    auto* sr = row_->getComponent<eng::SpriteRenderer>();
    if (!sr || !sr->sprite()) return;
    const float h = sr->sprite()->size().y;
    eng::Vec3 s = row_->transform().localScale();
    row_->transform().setLocalScale({s.x, 1 - amount, s.z});
    // Keep the bottom edge where it was: draw the picture up by what it lost below.
    sr->offset.y = (h * amount / 2) / std::max(0.01f, 1 - amount);
}
