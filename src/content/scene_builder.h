#pragma once
#include "content/game_assets.h"
#include "content/scene_values.h"
#include "platform/scene.h"

namespace content {

// Builds the one game scene: world objects, templates, the UI and their wiring.
void buildScene(eng::Scene& scene, const SceneValues& values, const GameAssets& assets);

// Registers every operation that scene controls call by name.
void registerBindings();
// The rewarded-ad operations (show the continue, replace, diamonds and skin ads).
void registerAdBindings();

}  // namespace content
