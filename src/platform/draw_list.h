#pragma once
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace eng {

// One textured (or solid, when texture is null) quad in screen pixels, y down.
// Corners: top-left, top-right, bottom-right, bottom-left of the source rectangle.
struct DrawItem {
    const Texture* texture = nullptr;
    Rect src;  // pixels in the texture, y down from the top row
    Vec2 quad[4];
    Color color;
};

struct DrawList {
    int width = 0;
    int height = 0;
    Color clear;
    std::vector<DrawItem> items;
    void reset(int w, int h, Color c) {
        width = w;
        height = h;
        clear = c;
        items.clear();
    }
};

}  // namespace eng
