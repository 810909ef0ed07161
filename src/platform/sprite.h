#pragma once
#include <memory>

#include "platform/math.h"
#include "platform/texture.h"

namespace eng {

constexpr float kPixelsPerUnit = 100.f;

// A rectangle of a texture (pixels, y up from the bottom row) with a pivot (0..1 of the
// rectangle) and 100 pixels per world unit.
struct Sprite {
    TexturePtr texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = kPixelsPerUnit;
    // 9-slice borders in pixels (left, bottom, right, top) for UI images.
    float border[4] = {0, 0, 0, 0};

    static std::shared_ptr<Sprite> create(TexturePtr tex, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float ppu = kPixelsPerUnit) {
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(tex);
        s->rect = rect;
        s->pivot = pivot;
        s->pixelsPerUnit = ppu;
        return s;
    }
    static std::shared_ptr<Sprite> whole(TexturePtr tex, Vec2 pivot = {0.5f, 0.5f}) {
        Rect r{0, 0, float(tex ? tex->width : 0), float(tex ? tex->height : 0)};
        return create(std::move(tex), r, pivot);
    }
    // Size in world units.
    Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // Source rectangle in texture pixels with y down (for drawing).
    Rect sourceRect() const {
        float h = texture ? float(texture->height) : 0.f;
        return {rect.x, h - (rect.y + rect.h), rect.w, rect.h};
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
