#pragma once
// The game controller's part for perfect cuts and their streaks. Its operations are defined in
// run/perfect.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this header and
// reaches it through perfectStreak().
#include "platform/ui.h"

struct PerfectStreak {
    float perfectCriteria = 0;         // a cut nearer than this to the beam's end is perfect (scene)
    float increse = 0;                 // widening of each end per perfect cut from the third on (scene)
    int strike = 0;                    // perfect cuts in a row (handlePerfect; off: imperfect cut, replay)
    int perfectStrike = 0;             // of them, those made at full width (handlePerfect; off: with strike)
    eng::Text* perfectText = nullptr;  // the "Perfect!" flash (scene)
    float startPerfectTimer = 0;       // seconds "Perfect!" stays up (scene)
    float perfectTimer = 0;            // seconds left until "Perfect!" hides (handlePerfect, timer step)

    /// Counts the streaks, doubles the rows, widens the beam and flashes "Perfect!".
    void handlePerfect();
    /// Widens the beam by `amount` at each end, kept within the start-up span.
    void widen(float amount);
    /// Hides "Perfect!" once its timer runs out.
    void perfectTimerStep();
};

/// The controller's PerfectStreak (a controller must be in the scene).
PerfectStreak& perfectStreak();
