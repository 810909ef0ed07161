#pragma once
#include <algorithm>

#include "platform/camera.h"
#include "platform/math.h"

namespace app {

// The part of a screen-pixel rectangle that is on screen; empty (w or h <= 0) if none.
// Inline: the browser's main (web_main.cpp), which links no app/lib code, uses it too.
inline eng::Rect onScreen(const eng::Rect& r) {
    float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
    float x1 = std::min(r.x + r.w, float(eng::Screen::width));
    float y1 = std::min(r.y + r.h, float(eng::Screen::height));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace app
