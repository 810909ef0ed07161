#pragma once
// Short vibration pulses where the device has a motor the program may drive (a phone's
// browser: navigator.vibrate). The desktop has none, so the game shows its haptics switch
// only where a vibrator is set.
#include <functional>

namespace eng {

// Drives the motor for about `milliseconds`; set by the backend that has one (the web
// build's at start-up); one for the process.
using Vibrator = std::function<void(int milliseconds)>;
void setVibrator(Vibrator vibrator);
// Whether pulses can be felt here.
bool vibratorPresent();
// One pulse; nothing where no vibrator is set.
void vibrate(int milliseconds);

}  // namespace eng
