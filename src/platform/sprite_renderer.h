#pragma once
#include <string>

#include "platform/renderer.h"
#include "platform/sprite.h"

namespace eng {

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
    std::string text_;
};

}  // namespace eng
