/*
 * Draws a list into a canvas apart from the screen and returns it as PNG bytes. The order matters:
 * begin sets up the picture, the drawing fills it, and end encodes it and hands over the buffer.
 */
#include "platform/web/web_picture.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/picture.h"
#include "platform/web/canvas_draw.h"

// clang-format off
EM_JS(int, tovik_js_picture_begin, (int w, int h), { return Module.tovikWeb.pictureBegin(w, h) ? 1 : 0; });
// The size is zeroed first, so both failures return null with size 0. HEAP32 is indexed in 4-byte
// steps, hence the shift of the address.
EM_JS(uint8_t*, tovik_js_picture_end, (int* size), {
    var png = Module.tovikWeb.pictureEnd();
    HEAP32[size >> 2] = 0;
    if (!png) return 0;
    var p = _malloc(png.length);
    if (!p) return 0;
    HEAPU8.set(png, p);
    HEAP32[size >> 2] = png.length;
    return p;
});
// clang-format on

namespace eng {

namespace {

bool drawPicture(const DrawList& list, std::vector<uint8_t>& png, std::string& why) {
    if (!tovik_js_picture_begin(list.width, list.height)) {
        why = "the browser cannot make a picture of " + std::to_string(list.width) + " x " +
              std::to_string(list.height) + " pixels";
        return false;
    }
    {
        // A drawing of its own: the screen's keeps what it has on the page.
        CanvasDraw draw;
        draw.draw(list, true);
    }
    int size = 0;
    uint8_t* bytes = tovik_js_picture_end(&size);
    if (!bytes) {
        why = "the browser cannot encode the picture";
        return false;
    }
    // Copied into the caller's vector, since the buffer came from _malloc and has to be freed
    // here.
    png.assign(bytes, bytes + size);
    std::free(bytes);
    return true;
}

}  // namespace

void installWebPictures() { setPictureDrawer(drawPicture); }

}  // namespace eng
