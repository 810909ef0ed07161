#pragma once
// Pictures away from the screen (platform/picture.h) for the SDL backends, the window's and
// the headless one: the draw list is drawn by SDL's software renderer into a surface of the
// picture's size, through the same drawing code as the screen, and encoded as PNG. It needs
// neither the window nor its renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace eng {

// The PictureDrawer of the SDL backends.
bool drawSdlPicture(const DrawList& list, std::vector<uint8_t>& png, std::string& why);

// RGBA pixels, row 0 at the top, as an opaque PNG (every alpha is set to 255); false if it
// cannot be encoded.
bool encodeOpaquePng(int width, int height, std::vector<uint8_t>& rgba, std::vector<uint8_t>& png);

}  // namespace eng
