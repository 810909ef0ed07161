#pragma once
#include <string>
#include <vector>

#include "content/game_assets.h"
#include "content/scene_values.h"
#include "platform/scene.h"

namespace content {

// The check that the scene data and the generated assets agree: every skin, item and
// background has its pictures (drawn under its id, src/content/art/run_art.cpp) and every
// sound slot its clip. A picture that is not there would be drawn as nothing (a grey card,
// a white square in the unlock dialog, an invisible hat) without a word; instead start-up
// stops with a line for each, as the wiring check does for buttons:
//   item "tiara" (Hats) has no picture
//   item "topHat" (Drills) has a picture drawn for the Hats
//   skin "pirate" (number 6) has no picture
//   background "dawn" (number 3) has no picture
//   sound "FlameHit" has no clip
std::vector<std::string> missingAssets(const SceneValues& values, const GameAssets& assets);

// Runs the check on a scene just built. Every missing one becomes an "assets: " line of the
// scene's build error, which stops start-up; on a later reload, which cannot stop it, they
// are logged.
bool checkAssets(eng::Scene& scene, const SceneValues& values, const GameAssets& assets);

}  // namespace content
