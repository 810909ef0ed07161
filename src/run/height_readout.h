#pragma once
// The game controller's part for the height readout and its units. Its operations are defined in
// run/height_readout.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this
// header and reaches it through heightReadout().
#include <array>
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

struct HeightReadout {
    bool countMode = false;          // the readout shows floors instead of a height (scene)
    bool ft = false;                 // heights in feet, else metres (start-up, swapMetrics)
    eng::Text* countText = nullptr;  // the run's height readout (scene)
    eng::Text* scoreText = nullptr;  // a second readout, written only by a cut (scene; optional)
    eng::GameObject* counterTextObject = nullptr;  // the readout's object, shown by startGame (scene)
    std::vector<eng::Text*> highscoreTexts;        // "Highscore: ..." texts (scene)
    std::vector<eng::Text*> ftTexts;               // the unit button's label, "m/ft" or "ft/m" (scene)
    std::array<eng::GameObject*, 2> hightMarks{};  // [0] metre marks, [1] foot marks; one shows (scene)
    std::vector<eng::WorldText*> measureTexts;     // building labels: [0] the run's, [k + 1] lot k's (scene)

    /// The unit button: switches metres and feet and rewrites every height text.
    void swapMetrics();
};

/// The controller's HeightReadout (a controller must be in the scene).
HeightReadout& heightReadout();
