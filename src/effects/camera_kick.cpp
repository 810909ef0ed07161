#include "effects/camera_kick.h"

#include <cmath>

#include "city/city_view.h"
#include "platform/camera.h"
#include "platform/time.h"
#include "run/last_cut.h"

void CameraKick::update() {
    LastCut& cut = lastCut();
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    if (cut.cutCount != seenCuts_) {
        seenCuts_ = cut.cutCount;
        if (!cut.lastCutPerfect) age_ = -eng::Time::deltaTime();  // the cut's frame shows its first moment
    }
    eng::Vec2 want{0, 0};
    if (cityView().cityPanelShown()) age_ = kSeconds;  // the city view's camera is still
    if (age_ < kSeconds) {
        age_ += eng::Time::deltaTime();
        const float t = std::min(age_ / kSeconds, 1.f);
        // A damped wobble: down and towards the cut side first.
        const float k = strength * (1 - t) * (1 - t);
        const float side = cut.lastCutWalkedRight ? 1.f : -1.f;
        want = {side * k * std::sin(t * 18.f) * 0.6f, -k * std::cos(t * 14.f)};
    }
    cam->shake = want;
}

eng::Vec2 CameraKick::offset() const {
    const eng::Camera* cam = eng::Camera::main();
    return cam ? cam->shake : eng::Vec2{0, 0};
}
