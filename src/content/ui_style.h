#pragma once
#include <optional>
#include <string>

#include "content/art/palette.h"
#include "content/art/ui_art.h"
#include "content/ui_factory.h"
#include "ui/modal_stack.h"

// The look every panel of the game shares: palette, buttons, dialogs.
namespace content {

// The text colours come from the art's palette, so text and pictures share one ink.
inline constexpr eng::Color kInk = art::palette::kInk;
inline constexpr eng::Color kCream = art::palette::kTextCream;
inline constexpr eng::Color kGold = art::palette::kTextGold;
inline const eng::Color kNone{0, 0, 0, 0};

eng::SpritePtr whole(const eng::TexturePtr& t);

// White text with the ink outline.
eng::Text* label(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                 float size, eng::Color color = eng::Color::white(), eng::Color outline = kInk);
// Ink text without an outline, wrapped to its rectangle (dialog bodies, hints on panels).
eng::Text* inkText(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                   float size);
eng::Image* icon(eng::GameObject* parent, const std::string& name, const Place& p,
                 const eng::TexturePtr& tex);
// A coloured button with a label, and a round one with an icon.
eng::Button* textButton(eng::GameObject* parent, const std::string& name, const Place& p,
                        const art::UiArt& ui, int color, const std::string& text, const std::string& op,
                        std::optional<int> arg = std::nullopt, float size = 64);
eng::Button* roundButton(eng::GameObject* parent, const std::string& name, const Place& p,
                         const art::UiArt& ui, int color, const eng::TexturePtr& tex, const std::string& op,
                         std::optional<int> arg = std::nullopt);
// At the panel's top right corner; `in` moves it inwards.
eng::Button* closeButton(eng::GameObject* box, const std::string& name, const art::UiArt& ui,
                         const std::string& op, std::optional<int> arg = std::nullopt, float in = 20);

// The root of a modal layer on the canvas (ui/modal_stack.h): it fills the screen, and
// while it is on top the scene's one dimmer (with opacity `dim`) lies right under it.
// `close` is the operation that takes it away; a button the builder puts in it calls that
// (the start-up check names a panel without one).
eng::GameObject* modalRoot(eng::GameObject* canvas, const std::string& name, const CloseOperation& close,
                           float dim = 0.55f);

// A modal layer (the dialog's object) with a centred panel and a title ribbon.
struct Dialog {
    eng::GameObject* root;
    eng::GameObject* box;
    eng::GameObject* ribbon;
    // The ribbon and the close button draw over everything the dialog holds.
    void finish() const;
};
Dialog dialog(eng::GameObject* parent, const std::string& name, const art::UiArt& ui, eng::Vec2 size,
              const std::string& title, const CloseOperation& close);

// A modal panel over the screen below the wallet counters, which stay in view under the
// dimmer: the box and its title ribbon (the shop, the chests). Its objects are named
// kind + part + suffix ("shopPanel", "chestBox1"); the root is the Panel object.
struct SheetDef {
    std::string kind, title;
    CloseOperation close;  // what takes it away (as for modalRoot)
    eng::SpritePtr box;
    std::string suffix{};  // tells apart sheets of one kind
    float dim = 0.6f;      // the dimmer's opacity under it
    float ribbonWidth = 640;
    float titleSize = 90;
};
Dialog sheet(eng::GameObject* canvas, const SheetDef& def, const art::UiArt& ui);

}  // namespace content
