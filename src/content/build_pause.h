#pragma once
#include "content/game_assets.h"

namespace eng {
class GameObject;
}

namespace content {

// The "Paused" overlay on the run's canvas (build_ui.cpp calls it), handed to the controller.
void buildPausePanel(eng::GameObject* canvas, const GameAssets& a);

}  // namespace content
