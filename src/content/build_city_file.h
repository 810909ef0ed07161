#pragma once
#include "content/game_assets.h"

namespace eng {
class GameObject;
}

namespace content {

// Where the platform offers files (the browser): "Save city file" and "Load city file" in
// a second column of the sound menu (menus().soundMenu), and the dialog that asks before a city
// file replaces the city, on the canvas. Elsewhere nothing is added.
void buildCityFileControls(eng::GameObject* canvas, const GameAssets& a);

}  // namespace content
