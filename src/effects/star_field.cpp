/*
 * Centres the sprite on the main camera each frame, scales it to cover the view and sets its alpha
 * from the camera's height or the night backdrop.
 */
#include "effects/star_field.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

void StarField::update() {
    eng::Camera* cam = eng::Camera::main();
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!cam || !sr || !sr->sprite()) return;
    const eng::Bounds v = cam->viewBounds();
    const eng::Vec3 cp = cam->transform().position();
    // Cover the view with one even scale, so the stars stay round.
    const eng::Vec2 sz = sr->sprite()->size();
    // The larger ratio covers both axes, plus 2% spare: a 10 by 20 view over a 10 by 10 sprite
    // gives 2.04.
    const float k = std::max(v.width() / sz.x, v.height() / sz.y) * 1.02f;
    transform().setPosition({cp.x, cp.y, transform().position().z});
    transform().setLocalScale({k, k, 1});
    const float byHeight = std::clamp((cp.y - fromY) / (fullY - fromY), 0.f, 1.f);
    opacity_ = std::max(byHeight, nightSky && nightSky->activeSelf() ? 0.85f : 0.f);
    sr->color = {1, 1, 1, opacity_};
}
