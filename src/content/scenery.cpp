/*
 * Ties background art to the main camera on each update. One behaviour stretches and tints a
 * backdrop to fill the view, the other repositions tick strips so that they appear fixed in the
 * world.
 */
#include "content/scenery.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace content {

void CoverCamera::update() {
    eng::Camera* cam = eng::Camera::main();
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!cam || !sr || !sr->sprite()) return;
    eng::Bounds v = cam->viewBounds();
    eng::Vec2 sz = sr->sprite()->size();
    eng::Vec3 cp = cam->transform().position();
    transform().setPosition({cp.x, cp.y, transform().position().z});
    // The extra 2% overlaps the view's edges; the size test avoids dividing by zero.
    if (sz.x > 0 && sz.y > 0) transform().setLocalScale({v.width() / sz.x * 1.02f, v.height() / sz.y * 1.02f, 1});
    // At highAt 400, a camera at y 100 gives t 0.25; below 0 or above 400 the tint stays at its
    // end colour.
    float t = std::clamp(cp.y / highAt, 0.f, 1.f);
    sr->color = {low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t, low.b + (high.b - low.b) * t, 1};
}

void MeterScroll::update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || period <= 0) return;
    // Children are tick strips stacked one period apart; shift them so the ticks stay
    // fixed in the world while the strip rides with the camera.
    float y = cam->transform().position().y;
    float off = -std::fmod(y, period);
    // Keeps off within (-period, 0] for negative heights too: with period 10, y 23 gives -3, and y
    // -3 gives 3, then -7.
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

}  // namespace content
