/*
 * Lays out trees of canvas objects, turns them into quads for the draw list and finds the object
 * under a screen point. emitCanvases() and uiHitTest() go through the same sorted canvases, one
 * forwards and the other backwards, and their tree walks hand each object's rectangle down to its
 * children. Layout is worked out in canvas units with y up, and canvasToScreen() turns the result
 * into pixels with y down for drawing and testing. Text keeps its line breaks and glyphs between
 * frames, because measuring them is needed only when the text, font, size, box or fitting options
 * change.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/bindings.h"
#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/expect.h"
#include "platform/font.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace eng {

float Canvas::scaleFactor() {
    return std::min(float(Screen::width) / kRefWidth, float(Screen::height) / kRefHeight);
}
Vec2 Canvas::size() {
    float s = scaleFactor();
    return {float(Screen::width) / s, float(Screen::height) / s};
}

namespace {

Rect layoutIn(const RectTransform& rt, const Rect& parent) {
    float ax0 = parent.x + rt.anchorMin.x * parent.w, ay0 = parent.y + rt.anchorMin.y * parent.h;
    float ax1 = parent.x + rt.anchorMax.x * parent.w, ay1 = parent.y + rt.anchorMax.y * parent.h;
    // sizeDelta is added to the anchor box: with both anchors at one point it is the size itself,
    // with stretched anchors the difference. In a parent 200 wide, anchors 0 and 1 with a delta of
    // -20 give 180, and a middle pivot without offset puts the left edge at 10.
    float w = (ax1 - ax0) + rt.sizeDelta.x, h = (ay1 - ay0) + rt.sizeDelta.y;
    // The pivot sits at the anchor box's pivot point plus the offset.
    float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y;
    Vec3 s = rt.transform().localScale();
    // The size is scaled before the pivot's share is taken off, so the rectangle shrinks or grows
    // around its pivot. Children see this scale only through the rectangle they are laid out in;
    // their own sizeDelta is not scaled by it.
    w *= s.x;
    h *= s.y;
    return {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
}

Rect rootRect() {
    Vec2 sz = Canvas::size();
    return {0, 0, sz.x, sz.y};
}

// The top edge, r.y + r.h, becomes the screen's y. On a screen 1000 high at factor 2, a rectangle
// at y 100 and 50 high starts at 1000 - 300 = 700 and is 100 pixels high.
Rect canvasToScreen(const Rect& r) {
    float s = Canvas::scaleFactor();
    return {r.x * s, float(Screen::height) - (r.y + r.h) * s, r.w * s, r.h * s};
}

// Corners go from the top left across, down and back. Empty or negative sizes add nothing, which
// the nine-slice code relies on for slices that have no room.
void pushQuad(DrawList& out, const Texture* tex, Rect src, Rect dst, Color c) {
    if (dst.w <= 0 || dst.h <= 0) return;
    DrawItem it;
    it.texture = tex;
    it.src = src;
    it.color = c;
    it.quad[0] = {dst.x, dst.y};
    it.quad[1] = {dst.x + dst.w, dst.y};
    it.quad[2] = {dst.x + dst.w, dst.y + dst.h};
    it.quad[3] = {dst.x, dst.y + dst.h};
    out.items.push_back(it);
}

// The edges between the slices of a nine-slice picture fall on whole pixels: a rasterizer
// that rounds each quad's edges on its own would otherwise leave a 1-pixel seam between
// two of them (the software renderer does, at most screen sizes).
void snapSliceEdges(float (&edges)[4]) {
    // Neighbouring slices read the same rounded entry, so they meet without a gap or an overlap.
    for (float& e : edges) e = std::round(e);
}

}  // namespace

// Climbs the parents on every call, with nothing cached. The climb ends at an object whose parent
// is a canvas or has no RectTransform; that object is laid out in the whole canvas.
Rect RectTransform::canvasRect() const {
    GameObject* p = gameObject()->parent();
    RectTransform* prt = p ? p->getComponent<RectTransform>() : nullptr;
    if (!prt || p->getComponent<Canvas>()) return layoutIn(*this, rootRect());
    return layoutIn(*this, prt->canvasRect());
}

Rect RectTransform::screenRect() const { return canvasToScreen(canvasRect()); }

bool RectTransform::containsScreenPoint(Vec2 px) const {
    Rect r = screenRect();
    return px.x >= r.x && px.x <= r.x + r.w && px.y >= r.y && px.y <= r.y + r.h;
}

void Image::emitUI(DrawList& out, const Rect& r, float scale) const {
    if (color.a <= 0) return;
    if (!sprite || !sprite->texture) {
        pushQuad(out, nullptr, {}, r, color);
        return;
    }
    Rect src = sprite->sourceRect();
    Rect dst = r;
    if (preserveAspect && src.w > 0 && src.h > 0) {
        // The smaller factor keeps the whole picture inside: 200 x 100 in a 100 x 100 box gives
        // 0.5, so 100 x 50 with 25 free above and below.
        float k = std::min(r.w / src.w, r.h / src.h);
        dst = {r.x + (r.w - src.w * k) / 2, r.y + (r.h - src.h * k) / 2, src.w * k, src.h * k};
    }
    const float* b = sprite->border;  // left, bottom, right, top
    const Texture* tex = sprite->texture.get();
    if (b[0] + b[1] + b[2] + b[3] <= 0) {
        pushQuad(out, tex, src, dst, color);
        return;
    }
    // Nine slices; borders keep their reference size (shrunk if the rectangle is smaller).
    float bl = b[0] * scale, bb = b[1] * scale, br = b[2] * scale, bt = b[3] * scale;
    // Opposite borders shrink by one common factor: 20 and 40 in a width of 30 become 10 and 20,
    // and the middle slice is left with no width.
    float kx = (bl + br) > dst.w ? dst.w / (bl + br) : 1.f, ky = (bt + bb) > dst.h ? dst.h / (bt + bb) : 1.f;
    bl *= kx;
    br *= kx;
    bt *= ky;
    bb *= ky;
    float sx[4] = {src.x, src.x + b[0], src.x + src.w - b[2], src.x + src.w};
    // The source rectangle has y down, so the top border, b[3], comes first and the bottom one
    // last.
    float sy[4] = {src.y, src.y + b[3], src.y + src.h - b[1], src.y + src.h};
    float dx[4] = {dst.x, dst.x + bl, dst.x + dst.w - br, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + bt, dst.y + dst.h - bb, dst.y + dst.h};
    snapSliceEdges(dx);
    snapSliceEdges(dy);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            pushQuad(out, tex, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                     {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, color);
}

void Text::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    // The text is not among the values layoutFor() compares, so a change has to be flagged here.
    layout_.valid = false;
}

const Text::Layout& Text::layoutFor(const Font& font, float px, const Rect& r) const {
    Layout& L = layout_;
    if (L.valid && L.font == &font && L.requestedPx == px && L.boxW == r.w && L.boxH == r.h &&
        L.wrap == wrap && L.shrinkToFit == shrinkToFit)
        return L;
    L.font = &font;
    // The key is the size asked for, not L.px: shrinking can make L.px smaller, and a comparison
    // with that would redo the layout on each call.
    L.requestedPx = px;
    L.boxW = r.w;
    L.boxH = r.h;
    L.wrap = wrap;
    L.shrinkToFit = shrinkToFit;
    L.valid = true;
    // Split into lines: explicit breaks, then wrapping by width.
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a start at the very end through, so text that ends in a line break gets a last
    // empty line.
    while (start <= text_.size()) {
        size_t nl = text_.find('\n', start);
        std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrap && font.measure(para, px) > r.w) {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string trial = line.empty() ? word : line + " " + word;
                // A word goes to a new line only if something already stands on this one; a single
                // word wider than the box keeps a line to itself and sticks out.
                if (!line.empty() && font.measure(trial, px) > r.w) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        } else {
            lines.push_back(para);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float lineH = (font.ascent(px) + font.descent(px)) * 1.1f;
    if (shrinkToFit) {
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, font.measure(l, px));
        float k = 1.f;
        if (widest > r.w && widest > 0) k = r.w / widest;
        // Three lines of 20 in a box 45 high give 45 / 60 = 0.75, and the smaller of the two
        // factors applies. The breaks found at the full size stay as they are.
        if (lineH * lines.size() > r.h && r.h > 0) k = std::min(k, r.h / (lineH * lines.size()));
        if (k < 1.f) {
            px *= k;
            lineH *= k;
        }
    }
    L.px = px;
    L.lineH = lineH;
    L.ascent = font.ascent(px);
    L.descent = font.descent(px);
    L.lines.resize(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        Layout::Line& line = L.lines[li];
        line.width = font.measure(lines[li], px);
        // Clearing keeps the vector's storage for the next layout.
        line.glyphs.clear();
        font.layout(lines[li], px, [&](Rect dst, Rect src) { line.glyphs.push_back({dst, src}); });
    }
    return L;
}

void Text::emitUI(DrawList& out, const Rect& r, float scale) const {
    auto font = face ? face : defaultFont();
    if (!font || text_.empty() || color.a <= 0) return;
    const Layout& L = layoutFor(*font, fontSize * scale, r);
    const float px = L.px, lineH = L.lineH;
    float total = lineH * L.lines.size();
    float y0 = valign == VAlign::Top      ? r.y
               : valign == VAlign::Middle ? r.y + (r.h - total) / 2
                                          : r.y + r.h - total;
    const Texture* atlas = font->atlas().get();
    auto pass = [&](Vec2 off, Color c) {
        for (size_t li = 0; li < L.lines.size(); ++li) {
            float w = L.lines[li].width;
            float x = align == HAlign::Left     ? r.x
                      : align == HAlign::Center ? r.x + (r.w - w) / 2
                                                : r.x + r.w - w;
            // The line height's extra tenth is split above and below: ascent 16 and descent 4 give
            // a line of 22 and a baseline 1 + 16 = 17 below its top.
            float base = y0 + lineH * li + (lineH - (L.ascent + L.descent)) / 2 + L.ascent;
            for (const Layout::Glyph& g : L.lines[li].glyphs)
                pushQuad(out, atlas, g.src, {x + g.dst.x + off.x, base + g.dst.y + off.y, g.dst.w, g.dst.h},
                         c);
        }
    };
    // Later quads cover earlier ones, so the shadow comes first, then the outline, then the text
    // itself. With all of them on, each glyph costs ten quads.
    if (shadow.a > 0) pass({0, px * 0.06f}, shadow);
    if (outline.a > 0 && outlineWidth > 0) {
        float o = outlineWidth * scale;
        // About 1 / sqrt(2), which puts the diagonal copies as far from the text as the straight
        // ones.
        const float d = 0.7071f;
        for (Vec2 v : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}, Vec2{-o * d, -o * d},
                       Vec2{o * d, -o * d}, Vec2{-o * d, o * d}, Vec2{o * d, o * d}})
            pass(v, outline);
    }
    pass({0, 0}, color);
}

void Button::click() {
    if (!interactable) return;
    // Run the listeners registered now; a listener may rebuild the list.
    auto snapshot = listeners_;
    for (auto& f : snapshot) f();
}

void Button::bind(const std::string& op, std::optional<int> arg) {
    if (!TOVIK_EXPECT(!op.empty(), "the button " + quotedPath(gameObject()) + " is bound to no operation"))
        return;
    op_ = op;
    arg_ = arg;
    // The listener holds its own copies of op and arg, so a later bind() does not change what this
    // one invokes.
    addListener([op, arg] { Bindings::invoke(op, arg); });
}

void Button::onPointerDown() {
    if (interactable) pressed_ = true;
}
// Clears the flag even if the button stopped being interactable during the press, so that it
// cannot stay drawn as pressed.
void Button::onPointerUp() { pressed_ = false; }
void Button::onPointerClick() { click(); }

namespace {

void emitTree(GameObject* o, const Rect& parentRect, DrawList& out, float scale) {
    if (!o->activeSelf()) return;
    auto* rt = o->getComponent<RectTransform>();
    // An object without a RectTransform, or with a Canvas, passes its parent's rectangle on
    // unchanged.
    Rect r = rt && !o->getComponent<Canvas>() ? layoutIn(*rt, parentRect) : parentRect;
    auto* btn = o->getComponent<Button>();
    Rect screen = canvasToScreen(r);
    if (btn && btn->pressed()) {
        // Pressed look: a little smaller and darker.
        float k = 0.94f;
        // Shrinks around the middle: a width of 100 becomes 94, moved in by 3. Only this object's
        // graphics use it, since the children are laid out in r.
        screen = {screen.x + screen.w * (1 - k) / 2, screen.y + screen.h * (1 - k) / 2, screen.w * k,
                  screen.h * k};
    }
    for (auto& c : o->components()) {
        auto* g = componentAs<Graphic>(c.get());
        if (!g || !g->enabled()) continue;
        if (btn && btn->pressed() && componentAs<Image>(g)) {
            // Remembers where this image's quads begin, so that only they are darkened and not
            // what was drawn before.
            size_t before = out.items.size();
            g->emitUI(out, screen, scale);
            for (size_t i = before; i < out.items.size(); ++i) {
                Color& col = out.items[i].color;
                col = {col.r * 0.85f, col.g * 0.85f, col.b * 0.85f, col.a};
            }
        } else {
            g->emitUI(out, screen, scale);
        }
    }
    for (GameObject* ch : o->children()) emitTree(ch, r, out, scale);
}

GameObject* hitTree(GameObject* o, const Rect& parentRect, Vec2 pt) {
    if (!o->activeSelf()) return nullptr;
    auto* rt = o->getComponent<RectTransform>();
    Rect r = rt && !o->getComponent<Canvas>() ? layoutIn(*rt, parentRect) : parentRect;
    // Children draw above their parent: test them first, last child on top.
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* h = hitTree(*it, r, pt)) return h;
    // Comes after the children, which can thus be hit even where they reach outside their parent
    // or when the parent itself cannot be hit.
    if (!rt || o->getComponent<Canvas>()) return nullptr;
    Rect s = canvasToScreen(r);
    if (pt.x < s.x || pt.x > s.x + s.w || pt.y < s.y || pt.y > s.y + s.h) return nullptr;
    // An enabled button takes the hit with or without a graphic, and also when it is not
    // interactable; click() does nothing then.
    if (auto* b = o->getComponent<Button>(); b && b->enabled()) return o;
    for (auto& c : o->components())
        if (auto* g = componentAs<Graphic>(c.get()); g && g->enabled() && g->raycastTarget) return o;
    return nullptr;
}

std::vector<Canvas*> sortedCanvases() {
    Scene* s = Scene::current();
    if (!s) return {};
    std::vector<Canvas*> cs = s->canvases();
    // Stable, so canvases of equal order keep the scene's order, and drawing and hit testing agree
    // on which is on top.
    std::stable_sort(cs.begin(), cs.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return cs;
}

}  // namespace

void emitCanvases(DrawList& out) {
    float scale = Canvas::scaleFactor();
    for (Canvas* c : sortedCanvases())
        if (c->isActiveAndEnabled()) emitTree(c->gameObject(), rootRect(), out, scale);
}

GameObject* uiHitTest(Vec2 px) {
    auto cs = sortedCanvases();
    // Starts from the canvas drawn last, so the first hit is the topmost one; null means that no
    // canvas was hit.
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        Canvas* c = *it;
        if (!c->isActiveAndEnabled()) continue;
        if (GameObject* h = hitTree(c->gameObject(), rootRect(), px)) return h;
    }
    return nullptr;
}

}  // namespace eng
