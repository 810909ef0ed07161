#include "content/art/app_pictures.h"

#include <algorithm>
#include <cmath>

#include "content/art/painter.h"

namespace art {

namespace {

// A vertical gradient of the run's skies (8 pixels wide), the one drawn for background
// `id`, stretched over the whole target.
void paintSky(Texture& target, const RunArt& run, const char* id) {
    const auto found = run.skies.find(id);
    if (found == run.skies.end() || !found->second) return;
    const Texture& sky = *found->second;
    for (int y = 0; y < target.height; ++y) {
        const int row = std::min(sky.height - 1, y * sky.height / std::max(target.height, 1));
        const uint32_t c = sky.at(0, row);
        for (int x = 0; x < target.width; ++x) target.at(x, y) = c;
    }
}

// The part of src at (x, y), w x h pixels (clipped to src).
Texture cropped(const Texture& src, int x, int y, int w, int h) {
    x = std::clamp(x, 0, src.width);
    y = std::clamp(y, 0, src.height);
    w = std::clamp(w, 0, src.width - x);
    h = std::clamp(h, 0, src.height - y);
    Texture out(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) out.at(c, r) = src.at(x + c, y + r);
    return out;
}

// src laid side by side along a row from x0 (which may be negative) to the target's width.
void tileRow(Painter& p, const Texture& src, int x0, int y) {
    if (src.width <= 0) return;
    for (int x = x0; x < p.target().width; x += src.width) p.blit(src, x, y);
}

}  // namespace

TexturePtr scaledByArea(const Texture& src, int w, int h) {
    auto out = makeTexture(w, h);
    if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0) return out;
    const double sx = double(src.width) / w, sy = double(src.height) / h;
    for (int y = 0; y < h; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < w; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int v = int(y0); v < std::min(src.height, int(std::ceil(y1))); ++v) {
                const double wy = std::min(y1, v + 1.0) - std::max(y0, double(v));
                for (int u = int(x0); u < std::min(src.width, int(std::ceil(x1))); ++u) {
                    const double wt = wy * (std::min(x1, u + 1.0) - std::max(x0, double(u)));
                    const uint32_t p = src.at(u, v);
                    const double pa = double(p >> 24) / 255.0 * wt;
                    r += double(p & 255) * pa;
                    g += double(p >> 8 & 255) * pa;
                    b += double(p >> 16 & 255) * pa;
                    a += pa;
                    area += wt;
                }
            }
            if (a <= 0 || area <= 0) continue;
            const auto byte = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
            out->at(x, y) = byte(a / area * 255.0) << 24 | byte(b / a) << 16 | byte(g / a) << 8 | byte(r / a);
        }
    }
    return out;
}

TexturePtr drawAppIcon(const RunArt& run, int size) {
    constexpr int S = kIconDrawSize;
    Texture icon(S, S);
    paintSky(icon, run, "day");
    Painter p(icon);
    // The site: the far city behind the fence, the grass line low in the picture.
    constexpr int grassY = 456;
    const Texture& city = *run.farCity[0];
    tileRow(p, city, -city.width / 4, grassY - city.height + 40);
    tileRow(p, *run.ground, -run.ground->width / 4, grassY - RunArt::kGroundGrassY);
    // The foundation, then three girders cut a little shorter each time, as a run builds them.
    const Texture& base = *run.groundBase;
    const Texture footing = cropped(base, (base.width - 340) / 2, 0, 340, 56);
    p.blit(footing, (S - footing.width) / 2, grassY - 36);
    struct Row {
        int block, width, shift;
    };
    constexpr Row rows[] = {{1, 300, 0}, {0, 276, -10}, {2, 250, 6}};
    int top = grassY - 36;
    for (const Row& r : rows) {
        const Texture girder = cropped(*run.blocks[size_t(r.block)], 35, 0, r.width, RunArt::kBlockHeight);
        top -= girder.height;
        p.blit(girder, (S - girder.width) / 2 + r.shift, top);
    }
    // Tovik on top, facing left as he walks.
    if (const auto hero = run.skins.find("tovik"); hero != run.skins.end() && hero->second.idle)
        p.blit(*hero->second.idle, (S - RunArt::kFrameWidth) / 2 + 6,
               top - (RunArt::kFrameHeight - hero->second.footY));
    if (size == S) return std::make_shared<Texture>(icon);
    return scaledByArea(icon, size, size);
}

TexturePtr drawPageBackdrop(const RunArt& run, int width, int height) {
    auto out = makeTexture(width, height);
    Texture& t = *out;
    paintSky(t, run, "night");
    Painter p(t);
    // Two depths of the far city, the nearer one lower and shifted, both standing on the bottom edge.
    const Texture& back = *run.farCity[0];
    const Texture& front = *run.farCity[1];
    tileRow(p, back, 0, height - back.height);
    tileRow(p, front, -front.width / 3, height - front.height + front.height / 4);
    // Dimmed towards the game's own night sky ink, more at the bottom where the city is.
    for (int y = 0; y < height; ++y) {
        const float k = 0.56f - 0.1f * float(y) / float(std::max(height - 1, 1));
        for (int x = 0; x < width; ++x) {
            const Color c = unpack(t.at(x, y));
            t.at(x, y) = pack(Color(c.r * k, c.g * k, c.b * k, 1));
        }
    }
    return out;
}

}  // namespace art
