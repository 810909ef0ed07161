#pragma once
// The app away from the player: its window lost the focus or was minimised, its page was
// hidden. While it is away the game is held still (no game time, no updates, no physics,
// no pointer) and the sound fades out and stops; back in front, the sound fades in and the
// game goes on. What the game shows on its return (the run's "Paused" overlay) is the game's:
// it watches absences() change.
//
// A frame hook (frame_hook.h) made on first use; each new engine starts with the app in
// front and the sound at full gain.
namespace eng {

class AppPause {
public:
    /// Seconds the sound takes to fade out, and to fade back in.
    static constexpr float kFadeSeconds = 0.35f;

    /// The app is in the background now.
    static bool away();
    /// Times the app went to the background since the process started.
    static int absences();
    /// Joins the engines' frames (idempotent; the other calls do it too).
    static void attach();
};

}  // namespace eng
