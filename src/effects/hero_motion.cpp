#include "effects/hero_motion.h"

#include <algorithm>
#include <cmath>

#include "economy/skins.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "run/first_move_hint.h"
#include "run/last_cut.h"
#include "run/run_phase.h"
#include "ui/shown.h"

void HeroMotion::start() {
    lastX_ = transform().position().x;
    if (toolBelt) beltBase_ = toolBelt->transform().localPosition();
}

void HeroMotion::update() {
    LastCut& cut = lastCut();
    RunPhase& run = runPhase();
    const float dt = eng::Time::deltaTime();
    const float x = transform().position().x;
    const float walked = std::fabs(x - lastX_);
    lastX_ = x;
    const bool heldAtHint = firstMoveHint().firstMove && isShown(firstMoveHint().firstMoveText);
    standing_ = !run.isFalling && !run.built && (!run.started || run.ready || heldAtHint);

    // The standing picture shows in place of the walk while he stands.
    if (standingBody && skins().spriteRenderer) {
        const int skin = skins().skin;
        const bool haveIdle = skin >= 0 && skin < int(idleSprites.size()) && idleSprites[size_t(skin)];
        const bool idle = standing_ && haveIdle;
        if (idle && standingBody->sprite() != idleSprites[size_t(skin)])
            standingBody->setSprite(idleSprites[size_t(skin)]);
        standingBody->color.a = idle ? 1.f : 0.f;
        skins().spriteRenderer->color.a = idle ? 0.f : 1.f;
    }

    eng::Vec2 body{0, 0};
    if (standing_) {
        breath_ += dt;
        body.y = 0.012f * std::sin(breath_ * 2.6f);
    } else {
        breath_ = 0;
        walkPhase_ += walked / stepLength * 3.14159265f;
        if (!run.isFalling) body.y = bobHeight * std::fabs(std::sin(walkPhase_));
    }
    // The cut: the body bites towards the cut end and dips, then recoils away and settles.
    if (cut.cutCount != seenCuts_) {
        seenCuts_ = cut.cutCount;
        cutAge_ = -dt;  // the cut's frame shows its first moment
        beltSpeed_ += cut.lastCutWalkedRight ? -260.f : 260.f;
    }
    if (cutAge_ < kCutSeconds) {
        cutAge_ += dt;
        const float t = std::min(cutAge_ / kCutSeconds, 1.f);
        const float side = cut.lastCutWalkedRight ? 1.f : -1.f;
        const float bite = t < 0.25f ? t / 0.25f : 0.f;
        const float recoil = t < 0.25f ? 0.f : std::sin((t - 0.25f) / 0.75f * 3.14159265f) * (1 - t);
        body.x += side * (0.07f * bite - 0.12f * recoil);
        body.y += -0.05f * bite + 0.03f * recoil;
    }
    applyOffset(body);

    // The belt swings as a damped pendulum driven by the walk (and kicked by each cut).
    if (toolBelt) {
        const float drive = (!standing_ && !run.isFalling) ? 16.f * std::sin(walkPhase_) : 0.f;
        // In short fixed steps, so the swing is the same at any frame rate.
        constexpr float kStep = 1.f / 240;
        for (float left = dt; left > 1e-6f; left -= kStep) {
            const float h = std::min(kStep, left);
            const float accel = -90.f * (beltAngle_ - drive) - 7.f * beltSpeed_;
            beltSpeed_ += accel * h;
            beltAngle_ += beltSpeed_ * h;
        }
        beltAngle_ = std::clamp(beltAngle_, -40.f, 40.f);
        toolBelt->transform().setLocalEulerAngles({0, 0, beltAngle_});
    }
}

void HeroMotion::applyOffset(eng::Vec2 world) {
    offset_ = world;
    // The hero's art is mirrored in x while he walks right: world x to his local x.
    const eng::Vec3 scale = transform().localScale();
    const eng::Vec2 local{scale.x != 0 ? world.x / scale.x : 0.f, scale.y != 0 ? world.y / scale.y : 0.f};
    if (auto* sr = gameObject()->getComponent<eng::SpriteRenderer>()) sr->offset = local;
    for (eng::GameObject* child : gameObject()->children()) {
        if (child == toolBelt) {
            child->transform().setLocalPosition({beltBase_.x + local.x, beltBase_.y + local.y, beltBase_.z});
            continue;
        }
        if (auto* sr = child->getComponent<eng::SpriteRenderer>()) sr->offset = local;
    }
}
