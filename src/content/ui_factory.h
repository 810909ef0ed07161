#pragma once
#include <optional>
#include <string>

#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace content {

// Where a UI object sits in its parent, on the 1080 x 1920 reference canvas (y up): the
// `pivot` point of a `size` rectangle lies `pos` away from the parent's `anchor` point
// (anchors and pivots run 0..1 from the left and the bottom). With `anchorMax` the object
// stretches between the two anchor points, and `size` is added to that span.
struct Place {
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 pos{0, 0};
    eng::Vec2 size{100, 100};
    eng::Vec2 pivot{0.5f, 0.5f};
    std::optional<eng::Vec2> anchorMax;
};

// The layout helpers of every builder; each panel, button and text is placed with one.
// A rectangle of a fixed size at a point of the parent.
Place at(eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f});
// Fills the parent, inset by the given margins.
Place inset(float left, float bottom, float right, float top);
// Fills the parent exactly.
Place fill();
// Where an existing UI object sits (another object takes its spot); `fallback` if it has
// no rectangle.
Place placeOf(const eng::GameObject* o, const Place& fallback);

// The first object called `name` under `o` (children first, depth first); null if none.
eng::GameObject* findChild(eng::GameObject* o, const std::string& name);

eng::GameObject* uiObject(eng::GameObject* parent, const std::string& name, const Place& p);
eng::Image* uiImage(eng::GameObject* parent, const std::string& name, const Place& p, eng::SpritePtr sprite,
                    eng::Color color = eng::Color::white());
eng::Text* uiText(eng::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                  float fontSize, eng::Color color = eng::Color::white(),
                  eng::Color outline = eng::Color(0.18f, 0.12f, 0.1f, 1));
// A button with a background picture, bound to an operation of the registry.
eng::Button* uiButton(eng::GameObject* parent, const std::string& name, const Place& p, eng::SpritePtr sprite,
                      const std::string& op, std::optional<int> arg = std::nullopt);
// Full-screen dimmed backdrop that swallows taps (the dimmer under the modal layer on top).
eng::GameObject* uiBackdrop(eng::GameObject* parent, const std::string& name, float alpha = 0.55f);

// A sprite for a 9-slice picture with the same border on all sides.
eng::SpritePtr sliced(const eng::TexturePtr& tex, float border);
eng::SpritePtr slicedLR(const eng::TexturePtr& tex, float border);

}  // namespace content
