#include "platform/haptics.h"

#include <utility>

namespace eng {

namespace {
// One for the process, like the backend that sets it.
Vibrator& vibrator() {
    static Vibrator v;
    return v;
}
}  // namespace

void setVibrator(Vibrator v) { vibrator() = std::move(v); }

bool vibratorPresent() { return bool(vibrator()); }

void vibrate(int milliseconds) {
    if (vibrator() && milliseconds > 0) vibrator()(milliseconds);
}

}  // namespace eng
