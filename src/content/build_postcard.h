#pragma once
#include "content/game_assets.h"
#include "platform/scene.h"

namespace content {

// The postcard of the city: the share button on the city view's panel (pm.cityPanel) and
// the pieces laid over every postcard, handed to the controller with the city's sky.
void buildPostcard(eng::Scene& s, const GameAssets& a);

}  // namespace content
