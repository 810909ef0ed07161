/*
 * Composes the shared widgets from the ui_factory primitives and the pictures in UiArt. Buttons
 * are a background plus a label or icon as a child, while dialogs and sheets hang a box with a
 * titled ribbon under a modal root. A builder fills the returned box and then calls finish(),
 * because children added later would otherwise come after the ribbon.
 */
#include "content/ui_style.h"

#include "platform/font.h"
#include "platform/scene.h"
#include "ui/modal_stack.h"

namespace content {

// A missing texture becomes a null sprite.
eng::SpritePtr whole(const eng::TexturePtr& t) { return t ? eng::Sprite::whole(t) : nullptr; }

eng::Text* label(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                 float size, eng::Color color, eng::Color outline) {
    return uiText(parent, name, p, text, size, color, outline);
}

eng::Text* inkText(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                   float size) {
    auto* t = uiText(parent, name, p, text, size, kInk, kNone);
    t->wrap = true;
    return t;
}

eng::Image* icon(eng::GameObject* parent, const std::string& name, const Place& p,
                 const eng::TexturePtr& tex) {
    // The picture keeps its proportions within `p` instead of being stretched to it.
    auto* img = uiImage(parent, name, p, whole(tex));
    img->preserveAspect = true;
    return img;
}

// `color` directly indexes ui.buttons, so it must be a valid, non-negative index.
eng::Button* textButton(eng::GameObject* parent, const std::string& name, const Place& p,
                        const art::UiArt& ui, int color, const std::string& text, const std::string& op,
                        std::optional<int> arg, float size) {
    auto* b =
        uiButton(parent, name, p, sliced(ui.buttons[size_t(color)], art::UiArt::kButtonBorder), op, arg);
    // The bottom margin is 12 larger than the top one, which centres the text 6 units above the
    // button's middle.
    label(b->gameObject(), name + "Label", inset(24, 24, 24, 12), text, size);
    return b;
}

eng::Button* roundButton(eng::GameObject* parent, const std::string& name, const Place& p,
                         const art::UiArt& ui, int color, const eng::TexturePtr& tex, const std::string& op,
                         std::optional<int> arg) {
    auto* b = uiButton(parent, name, p, whole(ui.roundButtons[size_t(color)]), op, arg);
    // The icon takes 60% of p.size, so 140 x 140 gives 84 x 84. This needs a fixed-size place:
    // with anchorMax, p.size is only an addition to the span.
    icon(b->gameObject(), name + "Icon", at({0.5f, 0.5f}, {0, 4}, {p.size.x * 0.6f, p.size.y * 0.6f}), tex);
    return b;
}

eng::Button* closeButton(eng::GameObject* box, const std::string& name, const art::UiArt& ui,
                         const std::string& op, std::optional<int> arg, float in) {
    // With `in` at 20 the centre lies 20 left of and 20 below the corner, so the 140-wide button
    // sticks out 50 past both edges. Only the horizontal offset follows `in`.
    return roundButton(box, name, at({1, 1}, {-in, -20}, {140, 140}, {0.5f, 0.5f}), ui, art::UiArt::kRed,
                       ui.icons.close, op, arg);
}

void Dialog::finish() const {
    ribbon->setAsLastSibling();
    // Runs after the ribbon is moved, so the close button ends up last. It is found by name: a
    // root "chestPanel1" needs a button called "chestPanel1Close", and without a match only the
    // ribbon moves.
    if (eng::GameObject* c = box->scene()->findAny(root->name() + "Close")) c->setAsLastSibling();
}

eng::GameObject* modalRoot(eng::GameObject* canvas, const std::string& name, const CloseOperation& close,
                           float dim) {
    eng::GameObject* root = uiObject(canvas, name, fill());
    auto* layer = root->addComponent<ModalLayer>();
    layer->dim = dim;
    layer->closedBy = close;
    return root;
}

Dialog dialog(eng::GameObject* parent, const std::string& name, const art::UiArt& ui, eng::Vec2 size,
              const std::string& title, const CloseOperation& close) {
    eng::GameObject* root = modalRoot(parent, name, close);
    auto* panel = uiImage(root, name + "Box", at({0.5f, 0.5f}, {0, 0}, size),
                          sliced(ui.panel, art::UiArt::kPanelBorder));
    panel->raycastTarget = true;
    auto* ribbon =
        uiImage(panel->gameObject(), name + "Ribbon", at({0.5f, 1}, {0, 10}, {size.x * 0.86f, 150}),
                slicedLR(ui.headerRibbon, art::UiArt::kRibbonBorder));
    label(ribbon->gameObject(), name + "Title", inset(150, 20, 150, 10), title, 76)->face =
        eng::displayFont();
    return {root, panel->gameObject(), ribbon->gameObject()};
}

Dialog sheet(eng::GameObject* canvas, const SheetDef& def, const art::UiArt& ui) {
    auto name = [&](const char* part) { return def.kind + part + def.suffix; };
    eng::GameObject* root = modalRoot(canvas, name("Panel"), def.close, def.dim);
    // On the 1080 x 1920 canvas these margins leave a box of 1000 x 1620, with the widest gap at
    // the top.
    auto* box = uiImage(root, name("Box"), inset(40, 70, 40, 230), def.box);
    box->raycastTarget = true;
    auto* ribbon = uiImage(box->gameObject(), name("Ribbon"), at({0.5f, 1}, {0, 10}, {def.ribbonWidth, 150}),
                           slicedLR(ui.headerRibbon, art::UiArt::kRibbonBorder));
    label(ribbon->gameObject(), name("Title"), inset(150, 20, 150, 10), def.title, def.titleSize)->face =
        eng::displayFont();
    return {root, box->gameObject(), ribbon->gameObject()};
}

}  // namespace content
