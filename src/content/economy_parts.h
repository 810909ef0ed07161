#pragma once
// What the builders of the economy share: build_economy.cpp builds the hero's items, the
// scenery switches and the dialogs and calls the shop's (build_shop.cpp) and the chests'
// (build_chests.cpp) builders.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/build_parts.h"
#include "content/ui_style.h"
#include "platform/sprite_renderer.h"

class item;

namespace content {

// An icon followed by a number, centred as a pair in the parent at `pos` (as wide as `widest`
// would make it; longer texts grow to the right).
eng::Text* iconAmount(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                      const eng::TexturePtr& tex, const std::string& amount, float size,
                      eng::Image** iconOut = nullptr, const std::string& widest = "");
// Light rays turning behind a picture, `speed` degrees per second.
eng::Image* rays(eng::GameObject* parent, const std::string& name, const Place& p, const art::UiArt& ui,
                 float speed);
// Makes a coin icon spin.
void spinningCoin(eng::Image* coin, const EconomyValues& ev, const art::UiArt& ui);
// The shop picture of the item with that id; none if it has none.
eng::TexturePtr itemIcon(const GameAssets& a, const std::string& id);

// Per item type (drills, hats, faces, backs), per item in the scene data's order.
using HeroItems = std::array<std::vector<eng::SpriteRenderer*>, 4>;
using ShopItems = std::array<std::vector<item*>, 4>;

// The shop panel with its skins page and item pages; returns the item entries.
ShopItems buildShop(const EconomyValues& ev, const GameAssets& a, eng::GameObject* canvas,
                    const HeroItems& onHero);
// The panel of chest `index` (0 the ordinary chest, 1 the premium chest) and its chestScript.
void buildChest(size_t index, const EconomyValues& ev, const GameAssets& a, eng::GameObject* canvas);
// The chests' part of the --state dump, and the operations their controls call by name.
nlohmann::json chestsState();
void registerChestBindings();

}  // namespace content
