/*
 * Fits scenery to the main camera's view every frame. The sky is centred on the camera, scaled to
 * the view and tinted by camera height; the row works out which tile numbers the view needs, then
 * clones, places or hides its children to match. A tile's x depends on its number alone, so the
 * row moves nothing while that range is unchanged.
 */
#include "effects/cover_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

void CoverCamera::update() {
    eng::Camera* cam = eng::Camera::main();
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!cam || !sr || !sr->sprite()) return;
    eng::Bounds v = cam->viewBounds();
    eng::Vec2 sz = sr->sprite()->size();
    eng::Vec3 cp = cam->transform().position();
    transform().setPosition({cp.x, cp.y, transform().position().z});
    if (sz.x > 0 && sz.y > 0)
        transform().setLocalScale({v.width() / sz.x * 1.02f, v.height() / sz.y * 1.02f, 1});
    sr->color = tintAt(cp.y);
}

eng::Color CoverCamera::tintAt(float y) const {
    const auto blend = [](eng::Color a, eng::Color b, float t) {
        return eng::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    if (stops.empty()) return blend(low, high, std::clamp(y / highAt, 0.f, 1.f));
    // A stop blended with itself gives its own tint with alpha 1.
    if (y <= stops.front().y) return blend(stops.front().tint, stops.front().tint, 0);
    // The first stop above y ends the search, so y is at or above the stop before it and the
    // divisor is positive.
    for (size_t i = 1; i < stops.size(); ++i)
        if (y < stops[i].y)
            return blend(stops[i - 1].tint, stops[i].tint,
                         (y - stops[i - 1].y) / (stops[i].y - stops[i - 1].y));
    return blend(stops.back().tint, stops.back().tint, 0);
}

void CoverRow::tilesFor(float minX, float maxX, int& first, int& last) const {
    // With spacing 10, origin 0 and a view from -12 to 12, -2.2 rounds up to -2 and 2.2 down to 2.
    first = int(std::ceil((minX - spacing - originX) / spacing));
    last = int(std::floor((maxX + spacing - originX) / spacing));
}

void CoverRow::update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || !(spacing > 0) || gameObject()->children().empty()) return;
    const eng::Bounds v = cam->viewBounds();
    int first = 0, last = 0;
    tilesFor(v.minX, v.maxX, first, last);
    if (first == first_ && last == last_) return;
    first_ = first;
    last_ = last;
    const size_t needed = size_t(std::max(0, last - first + 1));
    while (gameObject()->children().size() < needed)
        gameObject()->scene()->instantiate(*gameObject()->children().front(), gameObject());
    // Copied after the cloning, so the new tiles are included.
    const std::vector<eng::GameObject*> tiles = gameObject()->children();
    size_t used = 0;
    for (int k = first; k <= last; ++k) {
        if (skipOrigin && k == 0) continue;
        eng::GameObject* tile = tiles[used++];
        const eng::Vec3 at = tile->transform().localPosition();
        tile->transform().setLocalPosition({originX + float(k) * spacing, at.y, at.z});
        if (!tile->activeSelf()) tile->setActive(true);
    }
    for (size_t i = used; i < tiles.size(); ++i)
        if (tiles[i]->activeSelf()) tiles[i]->setActive(false);
}
