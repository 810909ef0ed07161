#pragma once
#include <vector>

#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/transform.h"

namespace eng {

// Many sprites of one texture in one renderer: the floors of a building. Each piece is a
// rectangle of the texture (pixels, y up from the bottom row) with its pivot in the middle,
// at a place and a scale in the strip's own space, and it draws exactly what a
// SpriteRenderer on a child object with that sprite, place and scale would draw. A frame
// draws only the pieces in the camera's view, in the order they were added; a column
// added from the bottom up finds them by a search, whatever its height.
class SpriteStrip : public Behaviour<SpriteStrip, Renderer> {
public:
    struct Piece {
        Rect rect;
        Vec3 position;  // in the strip's space
        Vec2 scale{1, 1};
    };

    Color color = Color::white();

    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr t);
    void reserve(size_t n) { pieces_.reserve(n); }
    void add(const Rect& rect, Vec3 position, Vec2 scale);
    size_t size() const { return pieces_.size(); }
    // Piece i of size(); another index is a misuse (expect.h) that gives an empty piece at the
    // strip's origin.
    const Piece& piece(size_t i) const;
    // A piece's world matrix and bounds, as a SpriteRenderer in its place would have them.
    Affine pieceMatrix(size_t i) const;
    Bounds pieceBounds(size_t i) const;

    Bounds worldBounds() const override;
    void emit(DrawList& out, const Camera& cam) const override;

private:
    // The part of the strip's space that a piece covers, before the strip's own transform.
    Bounds localBounds(const Piece& p) const;
    // Indices [first, last) that can hold the pieces overlapping the world's y range.
    void candidates(float minY, float maxY, size_t& first, size_t& last) const;

    TexturePtr texture_;
    std::vector<Piece> pieces_;
    Bounds local_{};        // all pieces
    Bounds lastLocal_{};    // the last piece added
    bool climbing_ = true;  // every piece's bottom and top at or above the one before
};

}  // namespace eng
