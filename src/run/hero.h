#pragma once
// The hero, whose object carries the game controller (run/player_manager.h): what code needs
// of him without reaching for a part of the controller.
#include "platform/math.h"

namespace eng {
class GameObject;
}

/// The hero's object (a controller must be in the scene).
eng::GameObject& hero();
/// The hero's world position.
eng::Vec3 heroPosition();
/// Whether the scene has a controller: false between scenes (an ad's answer may come then)
/// and before the first one is built.
bool controllerPresent();
