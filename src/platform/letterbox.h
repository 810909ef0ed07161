#pragma once
// The portrait game in a window of any shape. The game's framing covers screens from tall
// phones up to 3:4 (kWidest); a wider window shows the game at 3:4 in its middle, with bars
// beside it in the colours of the game's night sky. The game's screen (Screen::width and
// height, the pointer's pixels) is then that middle part; a pointer on a bar lies outside it.
#include "platform/math.h"
#include "platform/texture.h"

namespace eng {

struct Letterbox {
    /// The widest screen the game's framing covers, width / height.
    static constexpr float kWidest = 3.f / 4.f;

    /// The game's part of a window w x h pixels: whole pixels, the full height, centred; the
    /// whole window when it is no wider than kWidest.
    static Rect gameRect(int w, int h);
    /// Paints the bars over all of `window` but the game's part, which it leaves as it is.
    static void paintBars(Texture& window, const Rect& game);
};

}  // namespace eng
