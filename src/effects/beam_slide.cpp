#include "effects/beam_slide.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/last_cut.h"

void BeamSlide::update() {
    BeamWalk& beam = beamWalk();
    if (!beam.leftBoundary || !beam.rightBoundary) return;
    const float left = beam.leftBoundary->transform().position().x;
    const float right = beam.rightBoundary->transform().position().x;
    if (lastCut().cutCount != seenCuts_) {
        seenCuts_ = lastCut().cutCount;
        if (row_ && age_ < kSeconds) apply(1);
        // A perfect cut that moved an end outwards widened the beam.
        if (lastCut().lastCutPerfect && (left < lastLeft_ - 1e-4f || right > lastRight_ + 1e-4f)) {
            row_ = beam.metalPart;
            fromLeft_ = lastLeft_;
            fromRight_ = lastRight_;
            toLeft_ = left;
            toRight_ = right;
            age_ = -eng::Time::deltaTime();  // the cut's frame shows its first moment
        }
    }
    lastLeft_ = left;
    lastRight_ = right;
    if (!row_ || age_ >= kSeconds) return;
    age_ += eng::Time::deltaTime();
    apply(std::min(age_ / kSeconds, 1.f));
}

void BeamSlide::apply(float t) {
    auto* sr = row_->getComponent<eng::SpriteRenderer>();
    if (!sr) return;
    // Ease out: the ends slide fast and settle.
    const float e = 1 - (1 - t) * (1 - t);
    const float l = fromLeft_ + (toLeft_ - fromLeft_) * e, r = fromRight_ + (toRight_ - fromRight_) * e;
    const float fullWidth = toRight_ - toLeft_;
    if (fullWidth <= 0) return;
    eng::Vec3 s = row_->transform().localScale();
    const float k = (r - l) / fullWidth;
    row_->transform().setLocalScale({k, s.y, s.z});
    // Centre of the drawn span against the row's own centre, in the row's scaled units.
    sr->offset.x = ((l + r) / 2 - (toLeft_ + toRight_) / 2) / std::max(0.01f, k);
}
