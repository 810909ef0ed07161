#pragma once
// The game controller's part for the pause while the app is away and the 3-2-1 back. Its operations are
// defined in run/run_pause.cpp. The controller (run/player_manager.h) owns it; code that needs it includes
// this header and reaches it through runPause().
#include "platform/game_object.h"

struct RunPause {
    // The app away (platform/app_pause.h) holds everything still. Back in front during a
    // run, the "Paused" overlay (a modal layer that holds the run) waits for a tap, which
    // counts 3-2-1 down before the hero walks on; every other screen simply comes back.
    // The "Paused" overlay (scene; shown by pauseStep, off: the countdown's end).
    eng::GameObject* pausePanel = nullptr;
    float resumeSeconds = 0;   // seconds of the 3-2-1 after the resume tap (scene)
    float resumeTimeLeft = 0;  // seconds the 3-2-1 still runs, 0 while none does (resumeGame, pauseStep)
    int absencesSeen = 0;      // the app's absences answered so far (scene, pauseStep)

    /// First in the frame step: on the app's return during a run, shows the "Paused" overlay;
    /// runs the 3-2-1 and hides the overlay at its end.
    void pauseStep();
    /// The overlay's tap: starts the 3-2-1 (and cuts nothing).
    void resumeGame();
    /// The "Paused" overlay waits for its tap, or the app is away.
    bool paused() const;
    /// A run the player would lose track of: walking or falling, in the run view, with no
    /// panel holding it.
    bool runUnderWay() const;
};

/// The controller's RunPause (a controller must be in the scene).
RunPause& runPause();
