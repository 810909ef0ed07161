#pragma once

namespace eng {

// The phone's vibration in the browser (platform/haptics.h): where the page has
// navigator.vibrate, the game's pulses go to it; elsewhere no vibrator is set, and the game
// shows no switch for one. Before the scene is built.
void installWebHaptics();

}  // namespace eng
