/*
 * Each frame centres the sprite on the main camera, stretches it over the view and blends its
 * colour by camera height.
 */
#include "run/cover_camera.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

void CoverCamera::update() {
    eng::Camera* cam = eng::Camera::main();
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!cam || !sr || !sr->sprite()) return;
    eng::Bounds v = cam->viewBounds();
    eng::Vec2 sz = sr->sprite()->size();
    eng::Vec3 cp = cam->transform().position();
    transform().setPosition({cp.x, cp.y, transform().position().z});
    // Avoids dividing by a zero size; the scale overshoots the view by 2 percent.
    if (sz.x > 0 && sz.y > 0)
        transform().setLocalScale({v.width() / sz.x * 1.02f, v.height() / sz.y * 1.02f, 1});
    // At highAt 400, a camera height of 100 gives 0.25.
    float t = std::clamp(cp.y / highAt, 0.f, 1.f);
    sr->color = {low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t, low.b + (high.b - low.b) * t, 1};
}
