#include "platform/sdl/sdl_picture.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cmath>

#include "platform/sdl/sdl_draw.h"

namespace eng {

namespace {

// Quads whose sides run along the pixel axes, moved to whole pixels: the software renderer
// leaves a pixel's gap between tiles that overlap by less than a pixel, which a picture of
// the whole city, drawn smaller than the screen draws it, is full of.
DrawList snapped(const DrawList& list) {
    DrawList out = list;
    for (DrawItem& it : out.items) {
        Vec2* q = it.quad;
        if (q[0].y != q[1].y || q[0].x != q[3].x || q[1].x != q[2].x || q[3].y != q[2].y) continue;
        const float x0 = std::round(q[0].x), x1 = std::round(q[1].x);
        const float y0 = std::round(q[0].y), y1 = std::round(q[3].y);
        if (x0 != x1) q[0].x = q[3].x = x0, q[1].x = q[2].x = x1;
        if (y0 != y1) q[0].y = q[1].y = y0, q[2].y = q[3].y = y1;
    }
    return out;
}

}  // namespace

bool encodeOpaquePng(int width, int height, std::vector<uint8_t>& rgba, std::vector<uint8_t>& png) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    png.clear();
    auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(out);
        const auto* from = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), from, from + size);
    };
    return stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) != 0;
}

bool drawSdlPicture(const DrawList& list, std::vector<uint8_t>& png, std::string& why) {
    const int w = list.width, h = list.height;
    if (w <= 0 || h <= 0) {
        why = "a picture needs a positive size";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    bool ok = false;
    if (!renderer) {
        why = std::string("cannot make a ") + std::to_string(w) + " x " + std::to_string(h) +
              " picture: " + SDL_GetError();
    } else {
        {
            SdlDraw draw(renderer);
            draw.draw(snapped(list));
        }
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
            why = std::string("cannot read the picture: ") + SDL_GetError();
        else if (!(ok = encodeOpaquePng(w, h, rgba, png)))
            why = "cannot encode the picture";
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
