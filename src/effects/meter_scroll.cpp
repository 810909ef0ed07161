#include "effects/meter_scroll.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"

int MeterScroll::stripsFor(float viewHeight, float period) {
    // Stacked round the camera's height less up to a period, they reach a period and a half
    // view past it each way.
    const int half = int(std::ceil(std::max(0.f, viewHeight) / 2 / period + 1));
    return 2 * std::max(2, half);
}

void MeterScroll::update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || period <= 0) return;
    const eng::Vec3 at = transform().localPosition();
    transform().setLocalPosition({-cam->orthographicSize * cam->aspect() + edgeGap, at.y, at.z});
    // Shift the strips so that the ticks stay fixed in the world while the ruler rides with
    // the camera.
    float y = cam->transform().position().y;
    float off = -std::fmod(y, period);
    if (off > 0) off -= period;
    const int n = stripsFor(2 * cam->orthographicSize, period);
    for (eng::GameObject* marks : gameObject()->children()) {
        if (marks->children().empty()) continue;
        while (int(marks->children().size()) < n)
            marks->scene()->instantiate(*marks->children().front(), marks);
        for (eng::GameObject* strip : marks->children()) {
            const int k = strip->siblingIndex();
            const bool used = k < n;
            if (strip->activeSelf() != used) strip->setActive(used);
            if (!used) continue;
            const eng::Vec3 lp = strip->transform().localPosition();
            strip->transform().setLocalPosition({lp.x, off + period * (float(k) - float(n - 1) / 2), lp.z});
        }
    }
}
