#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace eng {

struct DrawList;
class Font;

// Root of a screen-space UI tree laid out on a 1080 x 1920 reference canvas, scaled
// uniformly so the reference fits the screen (the other axis grows), drawn after the world.
class Canvas : public Behaviour<Canvas> {
public:
    static constexpr float kRefWidth = 1080.f, kRefHeight = 1920.f;
    int sortingOrder = 0;  // canvases draw in this order
    static float scaleFactor();
    static Vec2 size();  // canvas size in reference units
};

// Layout of a UI object inside its parent's rectangle (reference units, y up from the
// parent's bottom-left), as anchors, a pivot, an offset and a size.
class RectTransform : public Behaviour<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle in canvas units (y up), with this object's scale applied about its pivot.
    Rect canvasRect() const;
    // The same in screen pixels (y down).
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 px) const;
};

class Graphic : public Component {
public:
    static constexpr Type kType{&Component::kType};
    using Tagged = Graphic;
    Color color = Color::white();
    bool raycastTarget = true;
    virtual void emitUI(DrawList& out, const Rect& screenRect, float scale) const = 0;
};

class Image : public Behaviour<Image, Graphic> {
public:
    SpritePtr sprite;  // none: a solid rectangle
    bool preserveAspect = false;
    void emitUI(DrawList& out, const Rect& r, float scale) const override;
};

class Text : public Behaviour<Text, Graphic> {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    Text() { raycastTarget = false; }
    const std::string& text() const { return text_; }
    void setText(std::string t);
    float fontSize = 60;  // reference pixels
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;          // break lines to the rectangle's width
    bool shrinkToFit = true;    // scale down a line that would overflow
    Color outline{0, 0, 0, 0};  // drawn around the glyphs when its alpha is above 0
    float outlineWidth = 4;     // reference pixels
    Color shadow{0, 0, 0, 0};
    std::shared_ptr<Font> face;  // the typeface; none: the default font
    void emitUI(DrawList& out, const Rect& r, float scale) const override;

private:
    // The glyphs of the text laid out in its box, kept until the text, the size, the box's
    // size or the line options change; only the box's position is applied per frame.
    struct Layout {
        struct Glyph {
            Rect dst, src;  // dst relative to the line's pen origin, src in the atlas
        };
        struct Line {
            float width = 0;
            std::vector<Glyph> glyphs;
        };
        const void* font = nullptr;
        float requestedPx = 0, boxW = 0, boxH = 0;
        bool wrap = false, shrinkToFit = false;
        bool valid = false;
        float px = 0, lineH = 0, ascent = 0, descent = 0;
        std::vector<Line> lines;
    };
    const Layout& layoutFor(const class Font& font, float px, const Rect& r) const;

    std::string text_;
    mutable Layout layout_;
};

// Runs its listeners when a press that began on it ends over it. The listeners run are
// the ones registered when the click happened, even if one of them rebuilds the list.
class Button : public Behaviour<Button> {
public:
    bool interactable = true;
    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void click();

    // Wires the button to a named operation of the registry (see Bindings); an empty name is
    // a misuse (expect.h).
    void bind(const std::string& op, std::optional<int> arg = std::nullopt);
    const std::string& operation() const { return op_; }
    std::optional<int> argument() const { return arg_; }

    bool pressed() const { return pressed_; }
    bool handlesPointer() const override { return true; }
    void onPointerDown() override;
    void onPointerUp() override;
    void onPointerClick() override;

private:
    std::vector<std::function<void()>> listeners_;
    std::string op_;
    std::optional<int> arg_;
    bool pressed_ = false;
};

// Draws every shown UI tree into the list, canvases in sorting order.
void emitCanvases(DrawList& out);
// The topmost UI object under the point that takes pointer input (a raycast-target
// graphic or a button), or null.
GameObject* uiHitTest(Vec2 screenPx);

}  // namespace eng
