#pragma once
// The game controller's part for the hero's skins. Its operations are defined in economy/skins.cpp.
// The controller (run/player_manager.h) owns it; code that needs it includes this header and
// reaches it through skins().
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

struct Skins {
    // The skin arrays are indexed by skin number; a number no skin has has no sprite.
    int skin = 0;                             // number of the skin on the hero (changeSkin)
    std::vector<float> skinY;                 // the hero's standing y in each skin (scene)
    std::vector<eng::SpritePtr> skinSprites;  // the hero's sprite in each skin (scene)
    std::vector<std::string> skinStateNames;  // the animator state of each skin (scene)
    eng::Animator* animator = nullptr;  // the hero's animator; skins play on it, off at game over (scene)
    eng::SpriteRenderer* spriteRenderer = nullptr;  // the hero's sprite (scene)
    // Skin button colours: [0] neutral or worn, [1] affordable, [2] too dear, [3] owned (scene).
    std::vector<eng::Color> colors;

    /// Applies the worn skin (the key "equipedSkin") to the hero.
    void changeSkin();
    /// The skin ad was watched to the end: counts it towards the ad skin.
    void skinReward();
};

/// The controller's Skins (a controller must be in the scene).
Skins& skins();
