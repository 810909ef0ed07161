#pragma once
#include <nlohmann/json.hpp>

#include "content/game_assets.h"
#include "content/scene_values.h"
#include "platform/scene.h"

class PlayerManager;

namespace content {
struct AdsSettings;
}

// The builders of the game scene, one file a feature, called in this order by buildScene:
// build_run.cpp (the run's world), build_ui.cpp (the run's screens and the canvas),
// build_city.cpp, build_economy.cpp (with build_shop.cpp and build_chests.cpp). A builder
// makes one function a panel or screen; it places every UI object with at(), inset() or
// fill() (ui_factory.h, in units of the 1080 x 1920 reference canvas) and takes its look
// from ui_style.h (label, inkText, icon, textButton, roundButton, dialog, sheet). A panel
// that covers the screen is a modal layer on the canvas (dialog(), sheet() or modalRoot();
// ui/modal_stack.h): shown, it goes on top with the one dimmer under it; it names the
// operation that takes it away, which a button in it calls. The view
// components a panel needs live in its feature's folder (src/run, src/city, src/economy), or in
// src/effects when they only show and src/ui when every screen shares them.
namespace content {

void buildRunWorld(eng::Scene& s, const SceneValues& v, const GameAssets& a);
// Returns the canvas the other parts add their panels to.
eng::GameObject* buildRunUi(eng::Scene& s, const SceneValues& v, const GameAssets& a);
// The city and the economy add their world objects and panels (on the canvas).
void buildCity(eng::Scene& s, const SceneValues& v, const GameAssets& a, eng::GameObject* canvas);
void buildEconomy(eng::Scene& s, const SceneValues& v, const GameAssets& a, eng::GameObject* canvas);
// Their parts of the --state "game" object, merged into it.
nlohmann::json cityState();
nlohmann::json economyState();
// Operations of their own components that controls call by name.
void registerCityBindings();
void registerEconomyBindings();
// The ad manager, unless one survived a reload.
void buildAds(eng::Scene& s, const SceneValues& v, const AdsSettings& settings);

}  // namespace content
