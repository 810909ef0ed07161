/*
 * Turns Place values into UI objects and reads them back. The layout helpers only compute a Place;
 * uiObject creates the scene object and copies the Place into its rectangle, and the image, text,
 * button and backdrop builders all go through it before adding their component. The sprite helpers
 * prepare the nine-slice pictures that callers hand to those builders.
 */
#include "content/ui_factory.h"

#include "platform/scene.h"

namespace content {

Place at(eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, eng::Vec2 pivot) {
    Place p;
    p.anchor = anchor;
    p.pos = pos;
    p.size = size;
    p.pivot = pivot;
    return p;
}

// The anchors span the whole parent, so size holds the negated margins. inset(40, 70, 40, 230)
// gives size (-80, -300) and pos (0, -80); in a 1080 x 1920 parent that is a 1000 x 1620
// rectangle.
Place inset(float left, float bottom, float right, float top) {
    Place p;
    p.anchor = {0, 0};
    p.anchorMax = eng::Vec2{1, 1};
    p.size = {0.f - (left + right), 0.f - (bottom + top)};  // "0 -": no negative zero
    // The pivot is the centre, which moves by half the difference between opposite margins.
    p.pos = {(left - right) / 2, (bottom - top) / 2};
    return p;
}

Place fill() { return inset(0, 0, 0, 0); }

// anchorMax is filled in even for an object of fixed size; uiObject then sets two equal anchors,
// which gives the same rectangle again.
Place placeOf(const eng::GameObject* o, const Place& fallback) {
    const auto* rt = o ? o->getComponent<eng::RectTransform>() : nullptr;
    if (!rt) return fallback;
    Place p;
    p.anchor = rt->anchorMin;
    p.anchorMax = rt->anchorMax;
    p.pivot = rt->pivot;
    p.pos = rt->anchoredPosition;
    p.size = rt->sizeDelta;
    return p;
}

// Searches each child's whole subtree before the next sibling, so a match deep under the first
// child wins over a later direct child. `o` itself is not tested.
eng::GameObject* findChild(eng::GameObject* o, const std::string& name) {
    if (!o) return nullptr;
    for (eng::GameObject* c : o->children()) {
        if (c->name() == name) return c;
        if (eng::GameObject* f = findChild(c, name)) return f;
    }
    return nullptr;
}

eng::GameObject* uiObject(eng::GameObject* parent, const std::string& name, const Place& p) {
    eng::GameObject* o = parent->scene()->create(name, parent);
    auto* rt = o->addComponent<eng::RectTransform>();
    rt->anchorMin = p.anchor;
    // Without anchorMax both anchors coincide, the span between them is zero, and sizeDelta is the
    // full size.
    rt->anchorMax = p.anchorMax ? *p.anchorMax : p.anchor;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.pos;
    rt->sizeDelta = p.size;
    return o;
}

eng::Image* uiImage(eng::GameObject* parent, const std::string& name, const Place& p, eng::SpritePtr sprite,
                    eng::Color color) {
    auto* img = uiObject(parent, name, p)->addComponent<eng::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    // Pictures let taps through by default; a caller whose image must catch them, such as
    // uiBackdrop, switches this back on.
    img->raycastTarget = false;
    return img;
}

eng::Text* uiText(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                  float fontSize, eng::Color color, eng::Color outline) {
    auto* t = uiObject(parent, name, p)->addComponent<eng::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->outline = outline;
    // The limit is exclusive: size 80 still gets the outline of 4.
    t->outlineWidth = fontSize > 80 ? 6 : 4;
    return t;
}

eng::Button* uiButton(eng::GameObject* parent, const std::string& name, const Place& p, eng::SpritePtr sprite,
                      const std::string& op, std::optional<int> arg) {
    eng::GameObject* o = uiObject(parent, name, p);
    auto* img = o->addComponent<eng::Image>();
    img->sprite = std::move(sprite);
    // Tests the member because the parameter has been moved from. A button without a picture gets
    // a fully transparent image.
    if (!img->sprite) img->color = {0, 0, 0, 0};
    auto* b = o->addComponent<eng::Button>();
    // An empty operation name leaves the button unbound.
    if (!op.empty()) b->bind(op, arg);
    return b;
}

eng::GameObject* uiBackdrop(eng::GameObject* parent, const std::string& name, float alpha) {
    auto* img = uiImage(parent, name, fill(), nullptr, {0.05f, 0.06f, 0.12f, alpha});
    img->raycastTarget = true;
    return img->gameObject();
}

eng::SpritePtr sliced(const eng::TexturePtr& tex, float border) {
    if (!tex) return nullptr;
    auto s = eng::Sprite::whole(tex);
    for (float& b : s->border) b = border;
    return s;
}

eng::SpritePtr slicedLR(const eng::TexturePtr& tex, float border) {
    if (!tex) return nullptr;
    auto s = eng::Sprite::whole(tex);
    // Sets only two of the border entries; the others keep what Sprite::whole gave them.
    s->border[0] = s->border[2] = border;
    return s;
}

}  // namespace content
