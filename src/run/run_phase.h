#pragma once
// The game controller's part for the run's state: the flags that tell an idle, walking, falling, finished or
// resumable run, the start of a run, and which full-screen view shows. Its operations are defined in
// run/player_manager.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this
// header and reaches it through runPhase().
#include "platform/game_object.h"
#include "platform/math.h"

struct RunPhase {
    // Together the flags give the run's state: idle, walking, falling, over or resumable.
    bool started = false;     // a run is under way (startGame, resume tap; off: saveTovik, ReplayLevel)
    bool ready = false;       // waiting for the tap that resumes a continued run (saveTovik; off: that tap)
    bool firstStart = false;  // a run began since the load: menus show the readout, not the logo (startGame)
    bool isFalling = false;   // the hero has stepped off the beam (fall test; off: saveTovik, ReplayLevel)
    bool built = false;       // GameOver has run; it runs once per run (GameOver; off: ReplayLevel)
    bool saved = false;       // the continue was used; no second offer this run (saveTovik; off: ReplayLevel)
    bool myBool = true;       // walking towards +x (rightBoundary), else -x; every cut turns it back

    /// The start button: hides the instructions, closes the sound menu, shows the readout.
    void startGame();
    /// Stands the hero at the height of the worn skin; sets targetHeight and florDistance.
    void placeHeroForSkin();
};

/// The controller's RunPhase (a controller must be in the scene).
RunPhase& runPhase();
