#include "run/meter_scroll.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"

void MeterScroll::update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || period <= 0) return;
    // Children are tick strips stacked one period apart; shift them so the ticks stay
    // fixed in the world while the strip rides with the camera.
    float y = cam->transform().position().y;
    float off = -std::fmod(y, period);
    if (off > 0) off -= period;
    const auto& kids = gameObject()->children();
    for (size_t i = 0; i < kids.size(); ++i) {
        for (auto* strip : kids[i]->children()) {
            eng::Vec3 lp = strip->transform().localPosition();
            int k = strip->siblingIndex();
            strip->transform().setLocalPosition({lp.x, off + period * (float(k) - 1.5f), lp.z});
        }
    }
}
