#pragma once
#include <optional>
#include <string>

#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace content {

// Anchored rectangle on the reference canvas: anchors (0..1, y up), pivot, offset, size.
struct Place {
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 pos{0, 0};
    eng::Vec2 size{100, 100};
    eng::Vec2 pivot{0.5f, 0.5f};
    std::optional<eng::Vec2> anchorMax;  // stretch between anchor and anchorMax
};

eng::GameObject* uiObject(eng::GameObject* parent, const std::string& name, const Place& p);
eng::Image* uiImage(eng::GameObject* parent, const std::string& name, const Place& p, eng::SpritePtr sprite,
                    eng::Color color = eng::Color::white());
eng::Text* uiText(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                  float fontSize, eng::Color color = eng::Color::white(),
                  eng::Color outline = eng::Color(0.18f, 0.12f, 0.1f, 1));
// A button with a background picture, bound to an operation of the registry.
eng::Button* uiButton(eng::GameObject* parent, const std::string& name, const Place& p, eng::SpritePtr sprite,
                      const std::string& op, std::optional<int> arg = std::nullopt);
// Full-screen dimmed backdrop that swallows taps (for dialogs).
eng::GameObject* uiBackdrop(eng::GameObject* parent, const std::string& name, float alpha = 0.55f);

// A sprite for a 9-slice picture with the same border on all sides.
eng::SpritePtr sliced(const eng::TexturePtr& tex, float border);
eng::SpritePtr slicedLR(const eng::TexturePtr& tex, float border);

}  // namespace content
