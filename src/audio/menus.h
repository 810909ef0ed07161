#pragma once
// The game controller's menus: its state and operations (audio/sound_menu.cpp; the shop's hideButtons and
// RevealButtons too). The controller (run/player_manager.h) owns this part; other code reaches it through
// menus() below and includes only the parts it uses.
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

/// The controller's menus (a controller must be in the scene).
Menus& menus();
