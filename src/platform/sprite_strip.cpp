/*
 * Draws many rectangles of one texture as one renderer and leaves out those the camera does not
 * see. add() stores a piece, widens the joint local bounds and keeps track of whether the pieces
 * climb in the order they come. worldBounds() carries the joint bounds into world space, while
 * emit() takes an index range from candidates() and tests each piece in it exactly. The order of
 * the add() calls therefore decides both the drawing order and whether the range can be narrowed
 * by a search.
 */
#include "platform/sprite_strip.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/expect.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

namespace eng {

namespace {

constexpr Vec2 kPivot{0.5f, 0.5f};

// Slack for comparing bounds worked out along another path than the exact test's: the
// strip's bounds and the search only ever take in more, never less.
float slack(float v) { return 1e-3f + std::fabs(v) * 1e-5f; }

}  // namespace

void SpriteStrip::setTexture(TexturePtr t) {
    texture_ = std::move(t);
    if (gameObject() && !gameObject()->isTemplate()) gameObject()->scene()->markRendererDirty(gameObject());
}

Bounds SpriteStrip::localBounds(const Piece& p) const {
    // Near enough for the search and the strip's bounds (both take some slack); the test of
    // what is drawn is the exact one.
    const float hw = std::fabs(p.rect.w / kPixelsPerUnit * 0.5f * p.scale.x);
    // A mirroring scale is negative, and the absolute value keeps min below max: 200 pixels at
    // scale -0.5 reach 0.5 units to each side.
    const float hh = std::fabs(p.rect.h / kPixelsPerUnit * 0.5f * p.scale.y);
    return {p.position.x - hw, p.position.y - hh, p.position.x + hw, p.position.y + hh};
}

void SpriteStrip::add(const Rect& rect, Vec3 position, Vec2 scale) {
    const Piece p{rect, position, scale};
    const Bounds b = localBounds(p);
    if (pieces_.empty()) {
        // The first piece sets the bounds outright, so the initial value of local_ never counts in
        // them.
        local_ = b;
    } else {
        // Comparing with the last piece is enough, since each one before passed the same test.
        // Equal heights pass; bottoms of 0, 3, 2 clear the flag at the third piece, and no later
        // piece sets it again.
        climbing_ = climbing_ && b.minY >= lastLocal_.minY && b.maxY >= lastLocal_.maxY;
        local_ = {std::min(local_.minX, b.minX), std::min(local_.minY, b.minY), std::max(local_.maxX, b.maxX),
                  std::max(local_.maxY, b.maxY)};
    }
    lastLocal_ = b;
    pieces_.push_back(p);
    if (gameObject() && !gameObject()->isTemplate()) gameObject()->scene()->markRendererDirty(gameObject());
}

const SpriteStrip::Piece& SpriteStrip::piece(size_t i) const {
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const Piece none{};
    if (!TOVIK_EXPECT_INDEX(i, pieces_.size(), "piece of the strip on " + quotedPath(gameObject())))
        return none;
    return pieces_[i];
}

Affine SpriteStrip::pieceMatrix(size_t i) const {
    const Piece& p = piece(i);
    return transform().localToWorld() * Transform::matrixOf(p.position, {0, 0, 0}, {p.scale.x, p.scale.y, 1});
}

Bounds SpriteStrip::pieceBounds(size_t i) const {
    return spriteBounds(pieceMatrix(i), piece(i).rect, kPivot, kPixelsPerUnit);
}

Bounds SpriteStrip::worldBounds() const {
    const Affine& m = transform().localToWorld();
    if (pieces_.empty()) return spriteBounds(m, {}, kPivot, kPixelsPerUnit);
    // A rotated or mirrored strip can have its extremes at any corner, so all four are carried
    // over.
    Vec3 c[4] = {m.apply({local_.minX, local_.minY, 0}), m.apply({local_.maxX, local_.minY, 0}),
                 m.apply({local_.maxX, local_.maxY, 0}), m.apply({local_.minX, local_.maxY, 0})};
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) {
        b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x), std::max(b.maxY, p.y)};
    }
    return {b.minX - slack(b.minX), b.minY - slack(b.minY), b.maxX + slack(b.maxX), b.maxY + slack(b.maxY)};
}

void SpriteStrip::candidates(float minY, float maxY, size_t& first, size_t& last) const {
    first = 0;
    last = pieces_.size();
    const Affine& m = transform().localToWorld();
    // Only an upright strip keeps its pieces' heights in their order.
    if (!climbing_ || m.b != 0 || m.c != 0 || !(m.d > 0)) return;
    // Undoes y' = d * y + ty; d > 0 keeps low below high. With d = 2 and ty = 10, a view from 10
    // to 30 becomes 0 to 10.
    const float lo = (minY - m.ty) / m.d, hi = (maxY - m.ty) / m.d;
    const float from = lo - slack(lo), to = hi + slack(hi);
    // The first piece whose top reaches the range, and the first past it whose bottom is above.
    auto it = std::partition_point(pieces_.begin(), pieces_.end(),
                                   [&](const Piece& p) { return localBounds(p).maxY < from; });
    auto end =
        std::partition_point(it, pieces_.end(), [&](const Piece& p) { return localBounds(p).minY <= to; });
    first = size_t(it - pieces_.begin());
    last = size_t(end - pieces_.begin());
}

void SpriteStrip::emit(DrawList& out, const Camera& cam) const {
    if (!texture_ || color.a <= 0) return;
    const Bounds view = cam.viewBounds();
    size_t first = 0, last = 0;
    candidates(view.minY, view.maxY, first, last);
    const Affine& strip = transform().localToWorld();
    for (size_t i = first; i < last; ++i) {
        const Piece& p = pieces_[i];
        const Affine m = strip * Transform::matrixOf(p.position, {0, 0, 0}, {p.scale.x, p.scale.y, 1});
        // The range may hold pieces outside the view, at the sides or within the slack, and this
        // exact test drops them.
        if (!spriteBounds(m, p.rect, kPivot, kPixelsPerUnit).intersects(view)) continue;
        emitSprite(out, cam, m, *texture_, p.rect, kPivot, kPixelsPerUnit, color, false);
    }
}

}  // namespace eng
