/*
 * Turns sprites and lines of world text into textured quads on the draw list, and works out the
 * world bounds they cover. Both build a rectangle in local units, carry its corners through the
 * object's world matrix and, for drawing, on through the camera to the screen. Changing a sprite
 * or a text marks the renderer dirty in its scene, because its bounds may change with it. Text
 * keeps its glyph layout between frames and only scales it when drawing.
 */
#include "platform/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/font.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace eng {

namespace {
// All four corners are needed, as a turned rectangle reaches further than two of them show: a
// square from -1 to 1 turned by 45 degrees spans about -1.41 to 1.41.
Bounds boundsOf(const Affine& m, Vec2 lo, Vec2 hi) {
    Vec3 c[4] = {m.apply({lo.x, lo.y, 0}), m.apply({hi.x, lo.y, 0}), m.apply({hi.x, hi.y, 0}),
                 m.apply({lo.x, hi.y, 0})};
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}
}  // namespace

Bounds spriteBounds(const Affine& m, const Rect& rect, Vec2 pivot, float pixelsPerUnit, Vec2 offset) {
    Vec2 sz{rect.w / pixelsPerUnit, rect.h / pixelsPerUnit};
    // A 200 by 100 pixel rectangle at 100 pixels per unit is 2 by 1 units; with the pivot at (0.5,
    // 0) it runs from (-1, 0) to (1, 1).
    Vec2 lo{-pivot.x * sz.x + offset.x, -pivot.y * sz.y + offset.y};
    return boundsOf(m, lo, {lo.x + sz.x, lo.y + sz.y});
}

void emitSprite(DrawList& out, const Camera& cam, const Affine& m, const Texture& texture, const Rect& rect,
                Vec2 pivot, float pixelsPerUnit, Color color, bool flipX, Vec2 offset) {
    Vec2 sz{rect.w / pixelsPerUnit, rect.h / pixelsPerUnit};
    Vec2 lo{-pivot.x * sz.x + offset.x, -pivot.y * sz.y + offset.y};
    Vec2 hi{lo.x + sz.x, lo.y + sz.y};
    // Swapping the ends mirrors the picture within the same rectangle, not about the pivot, so the
    // bounds need not know of it.
    if (flipX) std::swap(lo.x, hi.x);
    DrawItem it;
    // The item keeps a bare pointer: the texture must live until the list has been drawn.
    it.texture = &texture;
    it.src = {rect.x, float(texture.height) - (rect.y + rect.h), rect.w, rect.h};
    it.color = color;
    Vec3 corners[4] = {{lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}, {lo.x, lo.y, 0}};
    for (int i = 0; i < 4; ++i) it.quad[i] = cam.worldToScreen(m.apply(corners[i]));
    out.items.push_back(it);
}

void SpriteRenderer::setSprite(SpritePtr s) {
    sprite_ = std::move(s);
    if (gameObject() && !gameObject()->isTemplate()) gameObject()->scene()->markRendererDirty(gameObject());
}

Bounds SpriteRenderer::worldBounds() const {
    const Affine& m = transform().localToWorld();
    // Without a sprite the bounds shrink to the point of the object's origin.
    if (!sprite_) return boundsOf(m, {0, 0}, {0, 0});
    return spriteBounds(m, sprite_->rect, sprite_->pivot, sprite_->pixelsPerUnit, offset);
}

void SpriteRenderer::emit(DrawList& out, const Camera& cam) const {
    if (!sprite_ || !sprite_->texture || color.a <= 0) return;
    emitSprite(out, cam, transform().localToWorld(), *sprite_->texture, sprite_->rect, sprite_->pivot,
               sprite_->pixelsPerUnit, color, flipX, offset);
}

void WorldText::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    layout_.valid = false;
    if (gameObject() && !gameObject()->isTemplate()) gameObject()->scene()->markRendererDirty(gameObject());
}

namespace {
// Text is laid out at a nominal pixel size and scaled to world units.
constexpr float kWorldTextPx = 100.f;
}  // namespace

// The layout does not depend on size, colour or alignment, so those can change freely without a
// new one; only another text or font calls for it.
const WorldText::Layout& WorldText::layoutFor(const Font& font) const {
    Layout& L = layout_;
    if (L.valid && L.font == &font) return L;
    L.font = &font;
    L.valid = true;
    L.width = font.measure(text_, kWorldTextPx);
    L.ascent = font.ascent(kWorldTextPx);
    L.descent = font.descent(kWorldTextPx);
    L.glyphs.clear();
    font.layout(text_, kWorldTextPx, [&](Rect dst, Rect src) { L.glyphs.emplace_back(dst, src); });
    return L;
}

Bounds WorldText::worldBounds() const {
    const Affine& m = transform().localToWorld();
    auto font = defaultFont();
    const float px = kWorldTextPx;
    float w = font ? layoutFor(*font).width / px * size / 0.72f : float(text_.size()) * size;
    float h = size / 0.72f;
    float x0 = align == Align::Left ? 0.f : align == Align::Center ? -w / 2 : -w;
    return boundsOf(m, {x0, -h / 2}, {x0 + w, h / 2});
}

void WorldText::emit(DrawList& out, const Camera& cam) const {
    auto font = defaultFont();
    if (!font || text_.empty() || color.a <= 0) return;
    const Layout& L = layoutFor(*font);
    const Affine& m = transform().localToWorld();
    // Glyph pixels at a nominal size; 0.72 of the size is roughly the cap height.
    const float px = kWorldTextPx;
    const float k = size / 0.72f / px;
    float w = L.width * k;
    float x0 = align == Align::Left ? 0.f : align == Align::Center ? -w / 2 : -w;
    // With ascent 80 and descent 20 the baseline lies 30 pixels below the anchor, so the line
    // reaches 50 up and 50 down.
    float baseline = -(L.ascent - L.descent) * 0.5f * k;  // centre the line
    const Texture* atlas = font->atlas().get();
    auto emitPass = [&](Vec2 offset, Color c) {
        for (const auto& [dst, src] : L.glyphs) {
            float l = x0 + dst.x * k + offset.x, r = l + dst.w * k;
            // Glyph rectangles have y down from the baseline, the world has y up, hence the sign.
            float t = baseline + (-dst.y) * k + offset.y, b = t - dst.h * k;
            DrawItem it;
            it.texture = atlas;
            it.src = src;
            it.color = c;
            Vec3 corners[4] = {{l, t, 0}, {r, t, 0}, {r, b, 0}, {l, b, 0}};
            for (int i = 0; i < 4; ++i) it.quad[i] = cam.worldToScreen(m.apply(corners[i]));
            out.items.push_back(it);
        }
    };
    // The outline is four shifted copies of the line, listed before the text itself so that the
    // text lies over them.
    if (outline.a > 0) {
        float o = size * 0.06f;
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}}) emitPass(d, outline);
    }
    emitPass({0, 0}, color);
}

}  // namespace eng
