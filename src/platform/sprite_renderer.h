#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/transform.h"

namespace eng {

// What a sprite (a rectangle of a texture in pixels, y up, with a pivot and pixels per
// unit) covers and draws through a world matrix: shared by every renderer of sprites, so
// that each draws a sprite alike.
// `offset` moves the picture off the pivot, in local units.
Bounds spriteBounds(const Affine& m, const Rect& rect, Vec2 pivot, float pixelsPerUnit, Vec2 offset = {0, 0});
void emitSprite(DrawList& out, const Camera& cam, const Affine& m, const Texture& texture, const Rect& rect,
                Vec2 pivot, float pixelsPerUnit, Color color, bool flipX, Vec2 offset = {0, 0});

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr s);
    Color color = Color::white();
    bool flipX = false;
    Vec2 offset{0, 0};  // local units the picture is drawn off the pivot (a bob); no effect on the object

    Bounds worldBounds() const override;
    void emit(DrawList& out, const Camera& cam) const override;

private:
    SpritePtr sprite_;
};

// A line of text drawn in world space (labels beside buildings). Size is the cap height
// in world units; the anchor is the middle of the line's left, centre or right end.
class WorldText : public Behaviour<WorldText, Renderer> {
public:
    enum class Align { Left, Center, Right };
    const std::string& text() const { return text_; }
    void setText(std::string t);
    float size = 0.5f;
    Color color = Color::white();
    Color outline{0, 0, 0, 0};
    Align align = Align::Left;

    Bounds worldBounds() const override;
    void emit(DrawList& out, const Camera& cam) const override;

private:
    // The line laid out at the nominal pixel size, kept until the text changes.
    struct Layout {
        const void* font = nullptr;
        bool valid = false;
        float width = 0, ascent = 0, descent = 0;
        std::vector<std::pair<Rect, Rect>> glyphs;  // dst from the pen origin, src in the atlas
    };
    const Layout& layoutFor(const class Font& font) const;

    std::string text_;
    mutable Layout layout_;
};

}  // namespace eng
