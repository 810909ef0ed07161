#pragma once
// The game controller's part for the main screen's buttons and the sound menu. Its operations are defined in
// audio/sound_menu.cpp; hideButtons and RevealButtons in economy/shop_panels.cpp. The controller
// (run/player_manager.h) owns it; code that needs it includes this header and reaches it through menus().
#include <vector>

#include "platform/game_object.h"

struct Menus {
    eng::GameObject* logo = nullptr;             // the game's logo on the idle screen (scene)
    eng::GameObject* soundMenu = nullptr;        // the sound menu with its three switches (scene)
    eng::GameObject* shopBtn = nullptr;          // the main screen's shop button (scene)
    eng::GameObject* cityBtn = nullptr;          // the main screen's city button (scene)
    std::vector<eng::GameObject*> chestButtons;  // the main screen's chest buttons (scene)

    /// Opens the sound menu in place of the main buttons, or closes it when it is open.
    void openSoundMenu();
    /// Closes the sound menu and brings back the main buttons and the readout or the logo.
    void closeSoundMenu();
    /// The floor counter once a run has begun, else the logo; neither over the city view.
    void showLogoOrCounter();
};

/// The controller's Menus (a controller must be in the scene).
Menus& menus();
