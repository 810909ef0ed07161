/*
 * Places the arrow above the drill each frame while the hint's flag, its visible text and a drill
 * are all present, and otherwise makes it transparent.
 */
#include "effects/hint_pointer.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/first_move_hint.h"
#include "ui/shown.h"

void HintPointer::update() {
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!sr) return;
    shown_ = firstMoveHint().firstMove && isShown(firstMoveHint().firstMoveText) && beamWalk().drill;
    sr->color.a = shown_ ? 1.f : 0.f;
    if (!shown_) {
        // Restarting the clock makes the next bob begin near its middle height.
        age_ = 0;
        return;
    }
    age_ += eng::Time::deltaTime();
    const eng::Vec3 drill = beamWalk().drill->transform().position();
    const float bob = 0.09f * std::sin(age_ * 6.f);
    transform().setPosition({drill.x, drill.y + height + bob, transform().position().z});
}
