#pragma once
#include "content/game_assets.h"
#include "platform/scene.h"

namespace content {

// The card that shows eng::Notice's messages to the player, over every other screen.
void buildNotice(eng::Scene& s, const GameAssets& a);

}  // namespace content
