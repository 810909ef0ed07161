/*
 * Asks the page once whether it can vibrate, and only then sets a vibrator that forwards each
 * pulse's length to it.
 */
#include "platform/web/web_haptics.h"

#include <emscripten.h>

#include "platform/haptics.h"

// clang-format off
EM_JS(int, tovik_js_can_vibrate, (), { return Module.tovikWeb.canVibrate() ? 1 : 0; });
EM_JS(void, tovik_js_vibrate, (int ms), { Module.tovikWeb.vibrate(ms); });
// clang-format on

namespace eng {

void installWebHaptics() {
    if (tovik_js_can_vibrate()) setVibrator([](int ms) { tovik_js_vibrate(ms); });
}

}  // namespace eng
