#pragma once
// Pictures of the scene made away from the screen, such as a postcard of the city: the
// world seen through a framing of its own at a size of its own, with whatever the caller
// lays over it, drawn by the backend into a PNG. Every backend draws them its own way (SDL's
// software renderer on the desktop and headless, an offscreen canvas in the browser); the
// screen, the camera and the frame's draw list are left as they were.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace eng {

struct DrawList;

// What the picture shows and how large it is.
struct PictureView {
    Vec2 centre;                 // the world point in the middle of the picture
    float orthographicSize = 1;  // half the picture's height in world units
    int width = 0, height = 0;   // pixels
};

// The backend's part: draws `list` (its width x height, its clear colour first) into an
// opaque image and encodes that as PNG; false with why.
using PictureDrawer = std::function<bool(const DrawList& list, std::vector<uint8_t>& png, std::string& why)>;
// Set by a backend while it lives; none (the default) draws no pictures.
void setPictureDrawer(PictureDrawer drawer);
bool canDrawPictures();

// Largest side of a picture, in pixels.
constexpr int kMaxPictureSide = 8192;

// The scene's world as the main camera sees it through `view`, on the camera's background
// colour, then what `overlay` adds (in the picture's pixels, y down; the screen measures
// the picture meanwhile), as PNG bytes. What follows the camera (a backdrop that covers its
// view) is brought up to date by `follow`, which runs once with the picture's framing in
// place and once after the camera is back. False with why: no camera, a size out of range,
// no backend that draws pictures, or the drawing failed.
bool drawViewPicture(const PictureView& view, const std::function<void()>& follow,
                     const std::function<void(DrawList&)>& overlay, std::vector<uint8_t>& png,
                     std::string& why);

}  // namespace eng
