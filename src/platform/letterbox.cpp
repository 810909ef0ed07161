#include "platform/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

uint32_t rgba(float r, float g, float b) {
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return 0xff000000u | (byte(b) << 16) | (byte(g) << 8) | byte(r);
}

// The night sky of the run, deep blue at the top to near black at the bottom.
constexpr Color kBarTop = Color::rgb8(0x22, 0x2e, 0x66);
constexpr Color kBarBottom = Color::rgb8(0x0b, 0x10, 0x2e);
constexpr float kShadowPixels = 36;  // the game casts a soft shadow this far over the bars
constexpr float kShadow = 0.55f;     // how dark it is at the game's edge

// A few fixed faint stars, the same on every frame.
float starAt(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1400u) == 0 ? 0.35f + float((h >> 20) % 50u) / 100.f : 0.f;
}

}  // namespace

Rect Letterbox::gameRect(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, float(std::max(w, 0)), float(std::max(h, 0))};
    const int gw = std::min(w, int(std::lround(float(h) * kWidest)));
    return {float((w - gw) / 2), 0, float(gw), float(h)};
}

void Letterbox::paintBars(Texture& window, const Rect& game) {
    const int w = window.width, h = window.height;
    if (w <= 0 || h <= 0 || window.pixels.size() != size_t(w) * size_t(h)) return;
    const int gx0 = int(game.x), gx1 = int(game.x + game.w);
    for (int y = 0; y < h; ++y) {
        const float t = h > 1 ? float(y) / float(h - 1) : 0.f;
        const Color c{kBarTop.r + (kBarBottom.r - kBarTop.r) * t, kBarTop.g + (kBarBottom.g - kBarTop.g) * t,
                      kBarTop.b + (kBarBottom.b - kBarTop.b) * t, 1};
        for (int x = 0; x < w; ++x) {
            if (x >= gx0 && x < gx1) continue;
            const float fromEdge = x < gx0 ? float(gx0 - 1 - x) : float(x - gx1);
            const float shade = 1.f - kShadow * std::max(0.f, 1.f - fromEdge / kShadowPixels);
            const float star = starAt(x, y);
            window.at(x, y) = rgba(c.r * shade + star, c.g * shade + star, c.b * shade + star * 0.9f);
        }
    }
    ++window.version;
}

}  // namespace eng
