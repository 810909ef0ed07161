/*
 * Draws the city's pictures in code: facades, roofs, street, earth, a lot plate, forest, a sign,
 * sky, clouds and a label plate. planCityArt registers each one as a recipe and puts its
 * placeholder in CityArt; makeCityArt does the same and draws them at once. A facade starts as
 * bands one floor high, painted over one period, repainted for each window look, tiled sideways
 * and then stacked from the ground up with a look picked per window cell. A roof is its rooftop
 * details with the style's shared base stamped over them. The random generators have fixed seeds,
 * so adding or reordering a draw from one shifts whatever takes numbers from it afterwards.
 */
#include "content/art/city_art.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/art/painter.h"
#include "content/art/palette.h"
#include "content/seeded_random.h"

namespace art {
namespace {

using eng::Color;
using eng::Texture;
using eng::TexturePtr;
using eng::Vec2;

// The width has to be a multiple of the design periods and cell widths used below (48, 72, 96,
// 144, 192 and 288), or a tiled design would be cut at the right edge and the picture would not
// repeat. 576 is one: it holds three 192 px shop fronts or two 288 px roof periods.
constexpr int W = CityArt::kFacadeWidth;
constexpr int H = CityArt::kFacadeHeight;
constexpr int kBand = CityArt::kFloorSlice;
constexpr int kRoofH = CityArt::kRoofHeight;
// These sizes go both to the plan and to the functions that draw, so the placeholders and the
// drawn pictures agree when ArtPlan compares them. The street and earth widths are whole multiples
// of their painted cells, 4 x 256 and 2 x 512.
constexpr PictureSize kStreetSize{1024, 256}, kEarthSize{1024, 256}, kLotSize{700, 160},
    kForestSize{1024, 900};
constexpr PictureSize kCityLimitSize{200, 400}, kSkySize{8, 512}, kCloudSize{300, 140},
    kLabelPlateSize{220, 80};

using namespace palette;
using content::SeededRandom;

// Pixel helpers. The facades repeat a handful of designs, and every design repeats along
// the width, so a design is painted once over one period and then copied: the painter
// draws a few percent of the pixels and the copies are plain memory moves.

// Opaque fill of whole pixels (the painter's clear under a clip).
void solid(Painter& p, float x, float y, float w, float h, Color c) {
    p.setClip(x, y, w, h);
    p.clear(c);
    p.clearClip();
}

// Copies columns [0, period) across the whole width.
void tileColumns(Texture& t, int period) {
    // Works in place and must run from left to right: each pixel reads one that may itself be a
    // copy made a moment ago. With a period of 72, column 150 takes column 78, which took column
    // 6. Whatever was painted from the period onwards is overwritten, so the floor functions may
    // fill the full width without harm.
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels.data() + size_t(y) * size_t(t.width);
        for (int x = period; x < t.width; ++x) row[x] = row[x - period];
    }
}

// Mirrors the left half onto the right half; columns [x0, x1) first become copies of
// column x0 - 1 (for symmetric plates whose middle is uniform along x).
void mirrorFromLeft(Texture& t, int x0, int x1) {
    // The middle is filled first because the mirroring then copies it. For the 700 px lot plate
    // with x0 = 80 and x1 = 350, columns 80 to 349 take column 79, and then columns 0 to 349 are
    // written to 699 down to 350. x0 must be at least 1, and an odd width leaves the centre column
    // as it was.
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels.data() + size_t(y) * size_t(t.width);
        for (int x = x0; x < x1; ++x) row[x] = row[x0 - 1];
        for (int x = 0; x < t.width / 2; ++x) row[t.width - 1 - x] = row[x];
    }
}

// Copies a w x h block from (sx, sy) in src to (dx, dy) in dst; the block must lie inside
// both images.
void copyBlock(const Texture& src, int sx, int sy, Texture& dst, int dx, int dy, int w, int h) {
    // Rows are copied with no clipping, so the caller trims the block itself, as makeFacade does
    // with its skip value. memcpy also needs source and target rows that do not overlap; here they
    // belong to different textures.
    for (int r = 0; r < h; ++r)
        std::memcpy(dst.pixels.data() + size_t(dy + r) * size_t(dst.width) + size_t(dx),
                    src.pixels.data() + size_t(sy + r) * size_t(src.width) + size_t(sx),
                    size_t(w) * sizeof(uint32_t));
}

// Draws src over the painter's target at (dx, dy), optionally mirrored: opaque pixels are
// copied, the soft edges are blended by the painter.
void stamp(Painter& p, const Texture& src, int dx, int dy, bool mirror = false) {
    // Parts outside the target are skipped, so a sprite may hang over an edge, which the forest
    // uses to wrap its trees. Opaque pixels are written straight into the texture and take no
    // notice of a clip set on the painter; stamp with the clip cleared. Fully transparent pixels
    // leave the target alone.
    Texture& dst = p.target();
    for (int y = 0; y < src.height; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= dst.height) continue;
        const uint32_t* row = src.pixels.data() + size_t(y) * size_t(src.width);
        uint32_t* out = dst.pixels.data() + size_t(ty) * size_t(dst.width);
        for (int x = 0; x < src.width; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst.width) continue;
            const uint32_t px = row[mirror ? src.width - 1 - x : x];
            const uint32_t a = px >> 24;
            if (a == 255)
                out[tx] = px;
            else if (a != 0)
                p.blendPixel(tx, ty, unpack(px), 1.f);
        }
    }
}

// Outline of a rounded rect without a fill (the stroke is centred `width / 2` inside).
void strokeRoundRect(Painter& p, float x, float y, float w, float h, float r, float width, Color c) {
    // A line is centred on its path, so the path moves inwards by half the stroke and the corner
    // radius shrinks by the same amount. The sign's inner outline, 150 x 110 at (25, 31) with
    // radius 12 and stroke 3, runs along a 147 x 107 path from (26.5, 32.5) with radius 10.5.
    const float i = width / 2;
    x += i, y += i, w -= width, h -= width, r = std::fmax(r - i, 0.f);
    p.line(x + r, y, x + w - r, y, width, c);
    p.line(x + r, y + h, x + w - r, y + h, width, c);
    p.line(x, y + r, x, y + h - r, width, c);
    p.line(x + w, y + r, x + w, y + h - r, width, c);
    constexpr float kHalfPi = 1.5707963f;
    const float cx[4] = {x + r, x + w - r, x + w - r, x + r}, cy[4] = {y + r, y + r, y + h - r, y + h - r};
    for (int k = 0; k < 4; ++k) {
        // The corners are listed clockwise from the top left, and each arc covers a quarter turn.
        // With y pointing down, corner 0 starts at pi, on the left, and ends at 1.5 pi, at the
        // top; every next corner starts where the one before ended.
        const float a0 = kHalfPi * float(k + 2);
        std::vector<Vec2> arc = arcPoints(cx[k], cy[k], r, a0, a0 + kHalfPi, 6);
        for (size_t j = 1; j < arc.size(); ++j)
            p.line(arc[j - 1].x, arc[j - 1].y, arc[j].x, arc[j].y, width, c);
    }
}

// A shape drawn as an ink silhouette and then filled smaller by `stroke`: gives composite
// shapes (unions of circles and rects) one clean outline.
void inkCircle(Painter& p, float cx, float cy, float r, float stroke) {
    p.fillCircle(cx, cy, r + stroke, kInk);
}

// ---------------------------------------------------------------------------------------
// Windows and small facade parts

struct WindowLook {
    Color frame;
    // The glass colours are used by the plain look alone. Lit and curtained panes bring their own
    // colours, while the frame colour serves all of them.
    Color glassTop;
    Color glassBottom;
    float radius = 3;
    bool cross = true;  // mullion and transom
};

// The reflection runs from the left edge to the top edge in fractions of the pane, so it keeps its
// slant at any size. On a 28 x 31 pane it leaves the left edge between 16.1 and 24.8 px down and
// meets the top between 14.6 and 21.8 px across. The frame's shadow goes on last so that it
// darkens the reflection too.
void glassPane(Painter& p, float x, float y, float w, float h, Color top, Color bottom, float radius) {
    p.verticalGradient(x, y, w, h, top, bottom, radius);
    // Reflection: a pale diagonal band in the upper left.
    p.fillPolygon({{x, y + h * 0.52f}, {x + w * 0.52f, y}, {x + w * 0.78f, y}, {x, y + h * 0.8f}},
                  withAlpha(kWhite, 0.26f));
    p.fillRect(x, y, w, 3, withAlpha(kInk, 0.22f));  // shadow under the frame
}

// Window looks: plain glass, lit at night, or with the curtains drawn.
enum Look { kPlain = 0, kLit = 1, kAlt = 2, kLooks = 3 };

// Draws the inked frame and then the pane, inset by 5 px on each side. A mode other than kLit or
// kAlt gives plain glass. The frame is opaque and covers its whole rectangle, which lets the floor
// functions draw another look straight over an existing window of the same size.
void window(Painter& p, float x, float y, float w, float h, const WindowLook& look, int mode) {
    p.roundRect(x, y, w, h, look.radius, look.frame, kInk, 3);
    const float in = 5;
    const float gx = x + in, gy = y + in, gw = w - 2 * in, gh = h - 2 * in;
    if (mode == kLit) {
        p.verticalGradient(gx, gy, gw, gh, kLitTop, kLitBottom, look.radius * 0.5f);
        // Curtains drawn to the sides.
        p.fillRect(gx, gy, gw * 0.22f, gh, withAlpha(Color::rgb8(250, 250, 236), 0.55f));
        p.fillRect(gx + gw * 0.78f, gy, gw * 0.22f, gh, withAlpha(Color::rgb8(250, 250, 236), 0.55f));
        p.fillRect(gx, gy, gw, 3, withAlpha(kInk, 0.2f));
    } else if (mode == kAlt) {
        const Color curtain = Color::rgb8(244, 156, 170);
        p.verticalGradient(gx, gy, gw, gh, curtain, shade(curtain, 0.85f));
        for (float fx = gx + 4; fx < gx + gw - 1; fx += 5)
            p.fillRect(fx, gy, 1.5f, gh, withAlpha(kInk, 0.14f));
        p.fillRect(x + w * 0.5f - 0.75f, gy, 1.5f, gh, withAlpha(kInk, 0.4f));
        p.fillRect(gx, gy, gw, 3, withAlpha(kInk, 0.22f));
    } else {
        glassPane(p, gx, gy, gw, gh, look.glassTop, look.glassBottom, look.radius * 0.5f);
    }
    // The bars go over the glass, its reflection and the side curtains. Drawn curtains hide them,
    // so that look keeps only the dark seam in the middle.
    if (look.cross && mode != kAlt) {
        p.fillRect(x + w * 0.5f - 1.5f, gy, 3, gh, look.frame);
        p.fillRect(gx, gy + gh * 0.38f, gw, 3, look.frame);
    }
}

// A stone sill under a window and a lintel over it.
void sill(Painter& p, float x, float y, float w, Color c) {
    // The shadow is laid first and starts 1 px above the slab's lower edge (y + 6 against y + 7),
    // so the slab overlaps it and no gap of bare wall shows between them.
    p.fillRect(x - 2, y + 6, w + 4, 4, withAlpha(kInk, 0.16f));
    p.roundRect(x - 5, y, w + 10, 7, 2, c, kInk, 2.5f);
    p.fillRect(x - 3, y + 1.5f, w + 6, 1.5f, withAlpha(kWhite, 0.5f));
}

// The slab ends 1 px below y, the top of the window. The lintel is drawn before the window, so the
// frame's ink line closes the joint.
void lintel(Painter& p, float x, float y, float w, Color c) {
    p.roundRect(x - 4, y - 7, w + 8, 8, 2, c, kInk, 2.5f);
}

// The ledge between two floors: a light band with a dark underside, along the bottom of
// every floor slice, and the soft shadow it casts at the top of the slice.
void floorLedge(Painter& p, float y, float h, Color trim) {
    // Callers choose y and h so that they add up to the slice height of 80: 68 + 12, 69 + 11 and
    // 70 + 10. The ledge then ends exactly where the next slice down begins, and that slice's
    // topShadow continues it.
    p.fillRect(0, y, W, h, trim);
    p.fillRect(0, y + 1, W, 2, withAlpha(kWhite, 0.55f));
    p.fillRect(0, y + h - 4, W, 3, shade(trim, 0.82f));
    p.fillRect(0, y + h - 1.5f, W, 1.5f, withAlpha(kInk, 0.7f));
    p.fillRect(0, y - 1.5f, W, 1.5f, withAlpha(kInk, 0.55f));
}

// Fades out over 7 px. It belongs to the ledge of the floor above, which lies in another band, so
// each walled floor has to paint it at its own top.
void topShadow(Painter& p) { p.verticalGradient(0, 0, W, 7, withAlpha(kInk, 0.24f), withAlpha(kInk, 0.f)); }

// Centred on cx so that it can straddle a period edge. Callers draw one at 0 and one at the
// period: each is cut in half there, and tiling joins the right half of one to the left half of
// the other.
void pilaster(Painter& p, float cx, float y, float h, Color wall) {
    p.fillRect(cx - 9, y, 18, h, shade(wall, 1.07f));
    p.fillRect(cx + 4, y, 5, h, shade(wall, 0.9f));
    p.fillRect(cx - 10, y, 1.5f, h, withAlpha(kInk, 0.35f));
    p.fillRect(cx + 9, y, 1.5f, h, withAlpha(kInk, 0.35f));
}

// Striped awning with a scalloped edge between x0 and x1, top at y.
void awning(Painter& p, float x0, float x1, float y, float h, Color a, Color b) {
    // The stripes are narrowed a little so that a whole number fits. From 16 to 182 there are
    // ceil(166 / 16) = 11 stripes of about 15.1 px each. x1 must be greater than x0, since n would
    // otherwise be 0 and the width is divided by it.
    const float stripe = 16;
    const int n = int(std::ceil((x1 - x0) / stripe));
    const float sw = (x1 - x0) / float(n);
    const float r = sw * 0.5f;
    // Ink silhouette first, then the stripes inside it.
    p.fillRoundRect(x0 - 3, y - 3, x1 - x0 + 6, h + 6, 4, kInk);
    // All the ink scallops are laid before any coloured one; done one at a time, the outline of a
    // scallop would cut into its left neighbour.
    for (int i = 0; i < n; ++i) inkCircle(p, x0 + sw * (float(i) + 0.5f), y + h, r, 3);
    for (int i = 0; i < n; ++i) {
        const Color c = (i % 2 == 0) ? a : b;
        // The extra half pixel closes the hairline that could show between two stripes with
        // fractional edges.
        p.fillRect(x0 + sw * float(i), y, sw + 0.5f, h, c);
        p.fillCircle(x0 + sw * (float(i) + 0.5f), y + h, r, c);
    }
    p.verticalGradient(x0, y, x1 - x0, h * 0.45f, withAlpha(kInk, 0.18f), withAlpha(kInk, 0.f));
    p.fillRect(x0, y + h - 3, x1 - x0, 2, withAlpha(kInk, 0.15f));
}

// The surround is 4 px wider on the left, right and top but ends at the same bottom as the leaf,
// so the door stands on the ground with no frame beneath it. The glass takes the upper part and
// the panel the lower, both in fractions of the height.
void door(Painter& p, float x, float y, float w, float h, Color wood, Color glass) {
    p.roundRect(x - 4, y - 4, w + 8, h + 4, 4, shade(wood, 1.35f), kInk, 3);
    p.roundRect(x, y, w, h, 3, wood, kInk, 3);
    p.fillRect(x + w - 8, y + 3, 5, h - 3, shade(wood, 0.85f));
    glassPane(p, x + 7, y + 7, w - 14, h * 0.42f, glass, shade(glass, 0.75f), 2);
    p.roundRect(x + 7, y + h * 0.58f, w - 14, h * 0.3f, 2, shade(wood, 0.9f), withAlpha(kInk, 0.6f), 2);
    p.circle(x + w - 9, y + h * 0.55f, 3, kKnob, kInk, 1.5f);
}

// A shop window with shelves of goods behind the glass.
void shopWindow(Painter& p, float x, float y, float w, float h, Color frame, SeededRandom& rng) {
    // Takes several numbers from the caller's generator for each item on the shelves, and how many
    // items fit depends on those numbers. Anything drawn from the same generator afterwards
    // therefore depends on the size of this window.
    p.roundRect(x, y, w, h, 3, frame, kInk, 3);
    const float gx = x + 6, gy = y + 6, gw = w - 12, gh = h - 12;
    p.verticalGradient(gx, gy, gw, gh, Color::rgb8(255, 230, 178), Color::rgb8(232, 176, 112));
    const Color goods[] = {Color::rgb8(233, 99, 88), Color::rgb8(96, 170, 220), Color::rgb8(120, 196, 120),
                           Color::rgb8(250, 206, 80), Color::rgb8(196, 130, 210)};
    for (int shelf = 0; shelf < 2; ++shelf) {
        const float sy = gy + gh * (0.45f + 0.5f * float(shelf));
        // Items start at least 9 px apart and are at most 9 px wide, so they do not overlap. The
        // last one starts more than 10 px before the right edge and so stays behind the glass. The
        // shelf board is drawn after them and covers their feet.
        for (float gxp = gx + 4; gxp < gx + gw - 10; gxp += rng.range(9, 14)) {
            const float bh = rng.range(7, 12);
            p.fillRoundRect(gxp, sy - bh, rng.range(6, 9), bh, 2, goods[rng.below(5)]);
        }
        p.fillRect(gx, sy, gw, 2.5f, shade(frame, 0.8f));
    }
    p.fillPolygon({{gx, gy + gh * 0.7f}, {gx + gw * 0.35f, gy}, {gx + gw * 0.5f, gy}, {gx, gy + gh}},
                  withAlpha(kWhite, 0.22f));
    p.fillRect(x + w * 0.5f - 1.5f, gy, 3, gh, frame);
}

// The leaves come first so that the pot covers their lower edge. Positions scale with s but the
// outline stays 2 px. The top leaf reaches 23.5 * s above bottom: for the balcony plant with s =
// 1.1 and bottom 57 that is y = 31, above the hand rail at 38.
void plantPot(Painter& p, float cx, float bottom, float s, Color pot, Color leaf) {
    p.circle(cx - 4 * s, bottom - 12 * s, 6 * s, leaf, kInk, 2);
    p.circle(cx + 4 * s, bottom - 13 * s, 6 * s, shade(leaf, 1.1f), kInk, 2);
    p.circle(cx, bottom - 17 * s, 6.5f * s, shade(leaf, 1.15f), kInk, 2);
    p.fillCircle(cx - 2 * s, bottom - 19 * s, 2.2f * s, withAlpha(kWhite, 0.4f));
    p.polygon({{cx - 7 * s, bottom - 9 * s},
               {cx + 7 * s, bottom - 9 * s},
               {cx + 5 * s, bottom},
               {cx - 5 * s, bottom}},
              pot, kInk, 2);
}

// Wall lamp with a warm glow.
void wallLamp(Painter& p, float cx, float cy) {
    // The glow has to go down before the lamp, or it would wash out the lamp's outline.
    p.radialGlow(cx, cy, 22, withAlpha(kWarmGlow, 0.55f), withAlpha(kWarmGlow, 0.f));
    p.fillRect(cx - 1.5f, cy - 10, 3, 6, kInk);
    p.roundRect(cx - 5, cy - 5, 10, 11, 3, Color::rgb8(255, 236, 160), kInk, 2);
}

// ---------------------------------------------------------------------------------------
// Facade styles. Each function paints one floor design (one look for all its windows)
// into a 576 x 80 band image; the caller clips it to one period and tiles it.

// Repeat period of each style's floor designs, and width of one window cell (the unit in
// which the looks are mixed along a floor).
int designPeriod(int style) {
    // A period has to hold a whole set of what repeats: for mint two windows and one pilaster, for
    // the glass tower three 48 px panes, for the house and brick styles a single window. Each
    // value divides the facade width.
    switch (style) {
        case CityArt::kMint:
            return 144;
        case CityArt::kHouse:
            return 96;
        case CityArt::kGlass:
            return 144;
        default:
            return 72;
    }
}
// makeFacade may put different looks side by side at a cell edge, so anything crossing one must be
// the same in all looks of that floor. The mint balcony railing crosses x = 72 but does not change
// with the look; its two plants stand at 30 and 114, each well inside its own cell.
int cellWidth(int style) {
    switch (style) {
        case CityArt::kHouse:
            return 96;
        case CityArt::kGlass:
            return 48;
        default:
            return 72;
    }
}
constexpr int kGroundPeriod = 192;

// Mint: plaster, pilasters every two windows, white frames; variant 1 has balconies.
// With `contents`, only what differs between the looks is painted (over the plain look).
void mintFloor(Painter& p, int variant, int look, bool contents) {
    const Color wall = kMintWall;
    const Color trim = kMintTrim;
    if (!contents) {
        solid(p, 0, 0, W, kBand, wall);
        topShadow(p);
        // The second pilaster stands on the period's right edge, where its left half completes the
        // right half of the first after tiling.
        for (int m = 0; m <= 1; ++m) pilaster(p, 144.f * float(m), 0, 68, wall);
    }
    const WindowLook wl{trim, kMintGlassTop, kMintGlassBottom, 3, true};
    const bool balcony = variant == 1;
    for (int j = 0; j < 2; ++j) {
        const float cx = 36.f + 72.f * float(j);
        // A balcony window is taller and runs from y = 13 to 60, so its foot disappears behind the
        // slab at 57. The ordinary one ends at 56 and gets a sill instead.
        const float ww = 38, wy = balcony ? 13.f : 15.f, wh = balcony ? 47.f : 41.f;
        if (!contents) lintel(p, cx - ww / 2, wy, ww, trim);
        // On a balcony the third look is shown by potted plants, so its windows stay plain rather
        // than getting curtains too.
        window(p, cx - ww / 2, wy, ww, wh, wl, balcony && look == kAlt ? kPlain : look);
        if (!balcony && !contents) sill(p, cx - ww / 2, wy + wh - 1, ww, trim);
    }
    // The balcony is drawn for every look, not just the first, because the windows above have just
    // been painted over its railing. Order matters here: window, plants, then rail, balusters and
    // slab in front.
    if (balcony) {
        const float bx = 14, bw = 116;
        p.fillRect(bx + 2, 64, bw - 4, 4, withAlpha(kInk, 0.2f));
        if (look == kAlt) {
            // Potted plants behind the railing.
            plantPot(p, 30, 57, 1.1f, Color::rgb8(206, 120, 84), kLeafGreen);
            plantPot(p, 114, 57, 1.f, Color::rgb8(120, 150, 200), Color::rgb8(110, 180, 90));
        }
        p.roundRect(bx, 38, bw, 4, 2, trim, kInk, 2);  // hand rail
        for (float x = bx + 5; x < bx + bw - 3; x += 7.5f)
            p.roundRect(x, 41, 3.5f, 17, 1.5f, trim, kInk, 1.5f);
        p.roundRect(bx - 3, 57, bw + 6, 7, 2, trim, kInk, 2.5f);  // slab
        p.fillRect(bx, 62, bw, 2, shade(trim, 0.8f));
    }
    if (!contents) floorLedge(p, 68, 12, trim);
}

// Peach small house: arched windows with teal shutters; flower boxes or little iron
// balconies on some floors.
void houseWindow(Painter& p, float cx, float y, float w, float h, Color frame, int look) {
    // The arch is a circle of radius w / 2 set on a rectangle, so h must be greater than w / 2.
    // For the 34 px floor window the circle has radius 17. The glass is 24 px wide with a corner
    // radius of 12, which makes its top a full half circle inside the frame.
    const float x = cx - w / 2, r = w / 2;
    // One leaf with its slats, shared by both states: the open shutters put two leaves beside the
    // frame, the closed ones put two over it.
    auto shutterLeaf = [&](float sx, float sw) {
        p.roundRect(sx, y + 6, sw, h - 6, 2, kShutterTeal, kInk, 2.5f);
        for (float sy = y + 12; sy < y + h - 3; sy += 5)
            p.fillRect(sx + 3, sy, sw - 6, 1.5f, shade(kShutterTeal, 0.75f));
        p.fillRect(sx + 2, y + 8, 2, h - 10, withAlpha(kWhite, 0.3f));
    };
    // Open shutters beside the window.
    if (look != kAlt) {
        // Each open leaf ends 2 px from the frame, and the frame's ink reaches out 3 px. Drawn
        // afterwards, the ink overlaps the leaf and no wall shows between them.
        shutterLeaf(x - 15, 13);
        shutterLeaf(x + w + 2, 13);
    }
    // Arched frame: ink silhouette, frame colour, glass.
    p.fillCircle(cx, y + r, r + 3, kInk);
    p.fillRect(x - 3, y + r, w + 6, h - r + 3, kInk);
    p.fillCircle(cx, y + r, r, frame);
    p.fillRect(x, y + r, w, h - r, frame);
    const float in = 5, gr = r - in;
    const bool lit = look == kLit;
    const Color top = lit ? kLitTop : kPeachGlassTop;
    const Color bottom = lit ? kLitBottom : kPeachGlassBottom;
    const float gy = y + in, gh = h - 2 * in;
    p.verticalGradient(x + in, gy, w - 2 * in, gh, top, bottom, gr);
    // The gradient above rounds all four corners, but an arched window needs square ones at the
    // bottom. This one refills the lower half without a radius and starts from the halfway colour,
    // so no step shows where it begins.
    p.verticalGradient(x + in, gy + gh * 0.5f, w - 2 * in, gh * 0.5f, mix(top, bottom, 0.5f), bottom);
    if (!lit)
        p.fillPolygon({{x + in, gy + gh * 0.6f},
                       {x + in + (w - 2 * in) * 0.6f, gy + 2},
                       {x + in + (w - 2 * in) * 0.9f, gy + 4},
                       {x + in, gy + gh * 0.9f}},
                      withAlpha(kWhite, 0.25f));
    p.fillRect(cx - 1.5f, gy, 3, gh, frame);
    p.fillRect(x + in, gy + gh * 0.45f, w - 2 * in, 3, frame);
    // Closed shutters over the window.
    if (look == kAlt) {
        // The two leaves meet at cx and reach 1 px past the frame on each side, hiding the panes
        // and most of the frame.
        shutterLeaf(x - 1, w / 2 + 1);
        shutterLeaf(cx, w / 2 + 1);
    }
}

void houseFloor(Painter& p, int variant, int look, bool contents, uint32_t seed) {
    const Color wall = kPeachWall;
    const Color trim = kPeachTrim;
    // paintDesigns passes the same seed for the three looks of a variant, and the window takes no
    // random numbers. The flowers below therefore fall in the same places in each look, and
    // repainting them covers the earlier ones exactly.
    SeededRandom rng(seed);
    const float cx = 48, ww = 34, wy = 12, wh = 46;
    if (!contents) {
        solid(p, 0, 0, W, kBand, wall);
        topShadow(p);
    } else {
        // The plain look under this one has open shutters at x 16 to 29 and 67 to 80, which closed
        // shutters would leave standing. The patch of wall from x 14 to 82 and y 16 to 62 covers
        // them. It also runs over the sill or the flower box, which is why those are drawn again
        // below for every look.
        solid(p, cx - ww / 2 - 17, wy + 4, ww + 34, wh, wall);  // clears the open shutters
    }
    houseWindow(p, cx, wy, ww, wh, trim, look);
    if (variant == 1) {
        // Flower box.
        const Color flowers[] = {Color::rgb8(238, 84, 96), Color::rgb8(255, 150, 190),
                                 Color::rgb8(255, 214, 80), Color::rgb8(250, 250, 250)};
        // Greenery first, then the blossoms, then the box in front of the stems. The six leaves
        // stand at x = 28, 36 and so on to 68, and the five flowers in the gaps between them, from
        // 32 to 64.
        for (int f = 0; f < 6; ++f)
            p.fillCircle(cx - 20 + 8 * float(f), 54 + rng.range(-2, 2), 4.5f, Color::rgb8(88, 160, 80));
        for (int f = 0; f < 5; ++f)
            p.circle(cx - 16 + 8 * float(f), 51 + rng.range(-3, 1), 3.6f, flowers[rng.below(4)], kInk, 1.5f);
        p.roundRect(cx - 25, 56, 50, 10, 3, kTerracotta, kInk, 2.5f);
        p.fillRect(cx - 22, 58, 44, 2, withAlpha(kWhite, 0.3f));
    } else if (variant == 2) {
        // Little iron balcony.
        const float bx = cx - 26, bw = 52;
        // The railing starts at y = 40, in front of the window, so it has to come after
        // houseWindow in each look. The shadow goes first because the slab overlaps it.
        p.fillRect(bx + 2, 63, bw - 4, 4, withAlpha(kInk, 0.18f));
        p.fillRoundRect(bx, 40, bw, 3.5f, 1.5f, kInk);
        for (float x = bx + 3; x < bx + bw - 1; x += 6) p.fillRect(x, 42, 2, 16, kInk);
        for (float x = bx + 9; x < bx + bw - 6; x += 12) p.ring(x, 49, 3, 1.5f, kInk);
        p.roundRect(bx - 3, 57, bw + 6, 6, 2, trim, kInk, 2.5f);
    } else {
        sill(p, cx - ww / 2, wy + wh - 1, ww, trim);
    }
    if (!contents) floorLedge(p, 69, 11, trim);
}

// Lavender-blue skyscraper: glass curtain wall with aluminium mullions and spandrels;
// variant 1 is a plant floor behind louvres. The sky's reflection runs diagonally and
// moves one period per floor, so it stays continuous up the tower.
void glassFloor(Painter& p, int variant, int look, uint32_t seed) {
    // There is no contents switch here: each look repaints the whole period. The plain look and
    // the one with blinds take the same random numbers in the same order, so their panes keep the
    // same tints. A plant floor ignores the look, and its three bands come out equal.
    SeededRandom rng(seed);
    // The reflection moves 144 / 80 = 1.8 px to the right for each pixel up. The wide streak
    // starts at x = 20 at the foot of the glass (y = 62) and is at 131.6 at the top. The 18 px of
    // spandrel above would carry it another 32.4 to 164, which is 144 + 20: the place where the
    // next floor's streak starts.
    const float period = 144, slope = period / float(kBand);
    if (variant == 1) {
        p.verticalGradient(0, 0, period, 62, Color::rgb8(98, 104, 150), Color::rgb8(74, 78, 120));
        for (float y = 6; y < 60; y += 7) {
            p.fillRect(0, y, period, 3, Color::rgb8(150, 156, 206));
            p.fillRect(0, y + 3, period, 1.5f, withAlpha(kInk, 0.4f));
        }
    } else {
        if (look == kLit) {
            p.verticalGradient(0, 0, period, 62, kLitTop, kLitBottom);
            for (int m = 0; m < 3; ++m)
                p.fillRect(48.f * float(m) + 8, 40, 32, 22, withAlpha(Color::rgb8(214, 150, 90), 0.5f));
        } else {
            p.verticalGradient(0, 0, period, 62, kCurtainWallTop, kCurtainWallBottom);
            for (int m = 0; m < 3; ++m) {
                // Each pane is lightened or darkened by at most 6 percent, so the wall does not
                // look like one flat sheet. The sign chooses white or ink and the size becomes the
                // alpha.
                const float t = rng.range(-0.06f, 0.06f);
                p.fillRect(48.f * float(m), 0, 48, 62, withAlpha(t > 0 ? kWhite : kInk, std::fabs(t)));
            }
        }
        if (look == kAlt)
            for (float y = 3; y < 36; y += 4)
                p.fillRect(0, y, period, 2.5f, withAlpha(Color::rgb8(236, 236, 246), 0.85f));
        p.fillRect(0, 0, period, 3, withAlpha(kInk, 0.25f));
    }
    // Reflections: one wide and one thin streak per period.
    for (int s = 0; s < 2; ++s) {
        const float width = s == 0 ? 30.f : 10.f;
        const float x0 = s == 0 ? 20.f : 70.f;
        // The streaks lean past the right edge of the period: the wide one reaches 20 + 30 + 111.6
        // = 161.6. The copy one period to the left supplies the part that has to come in again at
        // x = 0 once the band is tiled.
        for (int rep = -1; rep <= 0; ++rep) {
            const float x = x0 + period * float(rep);
            p.fillPolygon({{x, 62}, {x + width, 62}, {x + width + slope * 62, 0}, {x + slope * 62, 0}},
                          withAlpha(kWhite, s == 0 ? 0.26f : 0.2f));
        }
    }
    // Four mullions for three panes: the first and last sit on the period's edges, each cut there,
    // and make one whole bar after tiling. They follow the reflections because the metal stands in
    // front of the glass.
    for (int m = 0; m <= 3; ++m) {
        const float x = 48.f * float(m);
        p.fillRect(x - 3, 0, 6, 62, kMullion);
        p.fillRect(x + 1.5f, 0, 1.5f, 62, kMullionShade);
        p.fillRect(x - 4, 0, 1.5f, 62, withAlpha(kInk, 0.5f));
    }
    // The opaque spandrel fills the slice from 62 to 80 and covers the lower ends of the streaks
    // and mullions where antialiasing may spill over.
    solid(p, 0, 62, period, 18, kSpandrel);
    p.fillRect(0, 62, period, 2.5f, kSpandrelLight);
    p.fillRect(0, 61, period, 1.5f, withAlpha(kInk, 0.6f));
    p.verticalGradient(0, 66, period, 14, withAlpha(kInk, 0.f), withAlpha(kInk, 0.22f));
    for (int m = 0; m < 3; ++m) p.fillRect(48.f * float(m) + 22, 64, 4, 16, withAlpha(kInk, 0.12f));
    p.fillRect(0, 78.5f, period, 1.5f, withAlpha(kInk, 0.55f));
}

// Cream brick: bricks, stone lintels with keystones, dark green frames and an iron fire
// escape whose stair runs right (variant 0) or left (variant 1).
void brickWall(Painter& p, float y0, float h, float w, SeededRandom& rng) {
    // Mortar first, then 22 x 8 bricks on a 24 x 10 grid, which leaves 2 px joints. Odd rows start
    // 12 px to the left. w should be a multiple of 24, as 72 and 192 are, so that the half bricks
    // at the two edges meet as one length when tiled. The last row may run below y0 + h; callers
    // cover that part.
    solid(p, 0, y0, w, h, kMortar);
    int row = 0;
    for (float y = y0; y < y0 + h; y += 10, ++row) {
        const float off = (row % 2) ? -12.f : 0.f;
        for (float x = off; x < w; x += 24) p.fillRect(x + 1, y + 1, 22, 8, kBricks[rng.below(4)]);
    }
}

void fireEscape(Painter& p, bool toRight) {
    // The positions are in the full-width band, not in a period, so this is drawn after tiling and
    // appears once across the facade. Brick floors alternate their variant from slice to slice and
    // the stair changes direction with it, which makes the flights zigzag up the building.
    const float x0 = 376, x1 = 524;
    // Stair from this floor's landing up to the one above.
    const float sx0 = toRight ? x0 + 10 : x1 - 22, sx1 = toRight ? x1 - 40 : x0 + 28;
    for (int side = 0; side < 2; ++side) {
        const float o = 12.f * float(side);
        for (int seg = 0; seg < 4; ++seg) {
            const float t0 = float(seg) / 4.f, t1 = float(seg + 1) / 4.f;
            p.line(sx0 + o + (sx1 - sx0) * t0, 72 - 72 * t0, sx0 + o + (sx1 - sx0) * t1, 72 - 72 * t1, 3,
                   kIron);
        }
    }
    // Eight treads between the two rails, which are 12 px apart. The stair rises 72 px in nine
    // steps, so the treads are 8 px apart, from y = 64 up to y = 8.
    for (int s = 1; s < 9; ++s) {
        const float t = float(s) / 9.f;
        const float x = sx0 + (sx1 - sx0) * t, y = 72 - 72 * t;
        p.line(x, y, x + 12, y, 2.5f, kIron);
    }
    // Landing with its railing.
    p.fillRect(x0, 50, x1 - x0, 2.5f, kIron);
    for (float x = x0; x <= x1; x += 7) p.fillRect(x, 50, 1.8f, 24, kIron);
    p.fillRect(x0 - 2, 73, x1 - x0 + 4, 5, kIron);
    p.fillRect(x0, 73, x1 - x0, 1.5f, withAlpha(kWhite, 0.25f));
    p.fillRect(x0, 78, x1 - x0, 2, withAlpha(kInk, 0.3f));
}

void brickFloor(Painter& p, int look, bool contents, uint32_t seed) {
    // Only the wall uses this generator. Looks that repaint the contents skip the wall and take no
    // numbers from it, so the bricks come from the plain band they were copied from.
    SeededRandom rng(seed);
    const float period = 72;
    if (!contents) {
        brickWall(p, 0, kBand, period, rng);
        topShadow(p);
    }
    const WindowLook wl{kBrickFrame, kBrickGlassTop, kBrickGlassBottom, 2, true};
    const float cx = 36, ww = 36, wy = 15, wh = 42;
    if (!contents) {
        // Stone lintel with a keystone.
        p.roundRect(cx - ww / 2 - 5, wy - 9, ww + 10, 9, 2, kStone, kInk, 2.5f);
        p.polygon({{cx - 5, wy - 11}, {cx + 5, wy - 11}, {cx + 4, wy}, {cx - 4, wy}}, shade(kStone, 0.92f),
                  kInk, 2);
    }
    // The third look of this style is an air conditioner in front of plain glass. The window must
    // be redrawn first even so, since the unit hangs over its lower half.
    window(p, cx - ww / 2, wy, ww, wh, wl, look == kAlt ? kPlain : look);
    if (look == kAlt) {
        // Air conditioner in the lower sash.
        p.roundRect(cx - 12, wy + 25, 24, 15, 2, Color::rgb8(226, 228, 232), kInk, 2.5f);
        for (float y = wy + 29; y < wy + 38; y += 3)
            p.fillRect(cx - 8, y, 16, 1.5f, Color::rgb8(150, 154, 164));
    }
    if (!contents) {
        sill(p, cx - ww / 2, wy + wh - 1, ww, kStone);
        floorLedge(p, 70, 10, Color::rgb8(236, 222, 196));
    }
}

// Ground floors: 192 px shop modules, so that any crop shows a door.
void mintGround(Painter& p, uint32_t seed) {
    const Color wall = kMintWall;
    const Color trim = kMintTrim;
    SeededRandom rng(seed);
    // The module is laid out to stay clear of its own edges: door from x = 26 to 66, shop window
    // from 82 to 176, awning from 16 to 182 over both. Only the pilasters touch the edges, at 0
    // and 192, where tiling joins their halves.
    solid(p, 0, 0, W, kBand, wall);
    topShadow(p);
    door(p, 26, 31, 40, 41, Color::rgb8(74, 150, 136), kDoorGlass);
    shopWindow(p, 82, 32, 94, 34, trim, rng);
    awning(p, 16, 182, 6, 14, Color::rgb8(92, 180, 150), Color::rgb8(250, 250, 244));
    for (int m = 0; m <= 1; ++m) pilaster(p, 192.f * float(m), 0, 72, wall);
    // Stone plinth.
    p.fillRect(0, 70, kGroundPeriod, 10, Color::rgb8(150, 166, 158));
    p.fillRect(0, 70, kGroundPeriod, 2, withAlpha(kWhite, 0.4f));
    p.fillRect(0, 68.5f, kGroundPeriod, 1.5f, withAlpha(kInk, 0.6f));
    // The joints are at 24, 72, 120 and 168. The next would be 216, which is 24 in the following
    // module, so the 48 px spacing continues across the seam.
    for (float x = 24; x < kGroundPeriod; x += 48) p.fillRect(x, 72, 1.5f, 8, withAlpha(kInk, 0.35f));
    p.roundRect(20, 70, 52, 6, 2, Color::rgb8(190, 200, 196), kInk, 2);
}

void houseGround(Painter& p, uint32_t seed) {
    const Color wall = kPeachWall;
    const Color trim = kPeachTrim;
    SeededRandom rng(seed);
    solid(p, 0, 0, W, kBand, wall);
    topShadow(p);
    // Arched wooden door.
    p.fillCircle(50, 44, 24, kInk);
    p.fillRect(26, 44, 48, 30, kInk);
    p.fillCircle(50, 44, 21, trim);
    p.fillRect(29, 44, 42, 30, trim);
    p.fillCircle(50, 46, 16, kInk);
    p.fillRect(34, 46, 32, 28, kInk);
    const Color wood = Color::rgb8(160, 96, 64);
    p.fillCircle(50, 46, 13.5f, wood);
    p.fillRect(36.5f, 46, 27, 28, wood);
    p.fillRect(49, 34, 2, 40, shade(wood, 0.75f));
    p.verticalGradient(39, 38, 9, 12, kLitTop, kLitBottom, 3);
    p.verticalGradient(52, 38, 9, 12, kLitTop, kLitBottom, 3);
    p.circle(45, 58, 2.5f, kKnob, kInk, 1.5f);
    p.circle(55, 58, 2.5f, kKnob, kInk, 1.5f);
    // Cafe window and awning.
    shopWindow(p, 92, 30, 82, 34, trim, rng);
    awning(p, 86, 180, 8, 13, Color::rgb8(240, 128, 76), Color::rgb8(255, 246, 232));
    // The lamp and pots come after the shop window and awning they stand in front of, but before
    // the base course.
    wallLamp(p, 80, 22);
    plantPot(p, 104, 72, 1.f, kTerracotta, kPlantGreen);
    plantPot(p, 164, 72, 0.9f, kTerracotta, kPlantGreen);
    p.fillRect(0, 72, kGroundPeriod, 8, Color::rgb8(206, 140, 110));
    p.fillRect(0, 72, kGroundPeriod, 2, withAlpha(kWhite, 0.35f));
    p.fillRect(0, 71, kGroundPeriod, 1.5f, withAlpha(kInk, 0.6f));
}

// Uses no random numbers, so it takes no seed. Layers run from back to front: lobby light,
// reflections, doors, canopy with its glow, planters, columns, and last the spandrel and granite
// that cap the columns at both ends.
void glassGround(Painter& p) {
    const Color metal = kMullion;
    const float pw = kGroundPeriod;
    p.verticalGradient(0, 0, pw, 72, Color::rgb8(120, 132, 190), Color::rgb8(86, 94, 150));
    // Lobby: warm light behind tall glass.
    p.verticalGradient(0, 12, pw, 58, Color::rgb8(255, 234, 186), Color::rgb8(230, 186, 130));
    for (int m = 0; m < 4; ++m) {
        const float x = 48.f * float(m);
        p.fillPolygon({{x + 4, 50}, {x + 26, 12}, {x + 36, 12}, {x + 14, 50}}, withAlpha(kWhite, 0.22f));
    }
    // Double glass door with push bars.
    p.roundRect(66, 26, 60, 46, 2, Color::rgb8(70, 78, 118), kInk, 3);
    p.verticalGradient(70, 30, 25, 42, Color::rgb8(200, 226, 246), Color::rgb8(130, 166, 214));
    p.verticalGradient(97, 30, 25, 42, Color::rgb8(200, 226, 246), Color::rgb8(130, 166, 214));
    p.fillRect(72, 50, 21, 3, metal);
    p.fillRect(99, 50, 21, 3, metal);
    // Canopy.
    p.roundRect(54, 14, 84, 9, 2, Color::rgb8(90, 96, 140), kInk, 3);
    p.fillRect(58, 21, 76, 2, Color::rgb8(255, 240, 190));
    p.radialGlow(96, 26, 30, withAlpha(Color::rgb8(255, 240, 190), 0.5f),
                 withAlpha(Color::rgb8(255, 240, 190), 0.f));
    // Planters with clipped shrubs.
    for (int s = 0; s < 2; ++s) {
        const float px = s == 0 ? 30.f : 162.f;
        p.circle(px, 58, 11, kLeafGreen, kInk, 2.5f);
        p.fillCircle(px - 3, 54, 4, withAlpha(kWhite, 0.35f));
        p.roundRect(px - 13, 62, 26, 10, 2, Color::rgb8(110, 116, 160), kInk, 2.5f);
    }
    // The step of 2 gives columns at 0 and 192 only; one at 96 would stand in front of the door,
    // which spans 66 to 126. The two are halves of one column after tiling.
    for (int m = 0; m <= 2; m += 2) {
        const float x = 96.f * float(m);
        p.fillRect(x - 4, 8, 8, 64, metal);
        p.fillRect(x + 2, 8, 2, 64, kMullionShade);
    }
    p.fillRect(0, 4, pw, 8, kSpandrel);
    p.fillRect(0, 4, pw, 2, kSpandrelLight);
    p.fillRect(0, 11, pw, 1.5f, withAlpha(kInk, 0.5f));
    // Granite base.
    solid(p, 0, 72, pw, 8, Color::rgb8(70, 74, 100));
    p.fillRect(0, 72, pw, 1.5f, withAlpha(kWhite, 0.3f));
    p.fillRect(0, 70.5f, pw, 1.5f, withAlpha(kInk, 0.7f));
}

void brickGround(Painter& p, uint32_t seed) {
    SeededRandom rng(seed);
    const float pw = kGroundPeriod;
    // The bricks are drawn from the generator before the goods in the shop window, so a change to
    // the brick layout also changes the goods. Most of this wall is covered by the shop front from
    // y = 12 down and the base from y = 70; only its top strip stays visible.
    brickWall(p, 0, kBand, pw, rng);
    topShadow(p);
    const Color green = Color::rgb8(52, 104, 86);
    const Color gold = Color::rgb8(236, 196, 96);
    // Painted shop front along the whole floor.
    solid(p, 0, 12, pw, 58, green);
    p.fillRect(0, 12, pw, 10, shade(green, 1.2f));
    p.fillRect(0, 21, pw, 2, gold);
    p.fillRect(0, 11, pw, 1.5f, withAlpha(kInk, 0.7f));
    // The door, window, sign board and awning follow the solid shop front, which would otherwise
    // paint over them. The awning is last and overlaps the sign board.
    door(p, 22, 30, 38, 42, Color::rgb8(120, 70, 52), kDoorGlass);
    shopWindow(p, 74, 28, 108, 38, Color::rgb8(72, 132, 108), rng);
    p.roundRect(8, 14, 176, 7, 2, gold, kInk, 2);
    awning(p, 70, 186, 2, 11, Color::rgb8(70, 150, 110), Color::rgb8(250, 246, 232));
    p.fillRect(0, 70, pw, 10, Color::rgb8(150, 138, 126));
    p.fillRect(0, 70, pw, 2, withAlpha(kWhite, 0.35f));
    p.fillRect(0, 68.5f, pw, 1.5f, withAlpha(kInk, 0.6f));
}

// Which floor design each slice uses (the slice index counts from the bottom, 0 = ground).
int floorVariant(int style, int slice) {
    // Mint gets balconies on slices 2, 5, 8 and so on. House slices 1 to 4 give flower box, iron
    // balcony, flower box and plain sill, and then repeat. The glass tower has plant floors at 7,
    // 15 and so on. makeFacade uses the ground band for slice 0 and does not ask about it.
    switch (style) {
        case CityArt::kMint:
            return slice % 3 == 2 ? 1 : 0;
        case CityArt::kHouse:
            return slice % 4 == 2 ? 2 : (slice % 2 == 1 ? 1 : 0);
        case CityArt::kGlass:
            return slice % 8 == 7 ? 1 : 0;
        default:
            return slice % 2;
    }
}
// Must be greater than any value floorVariant returns for the style, because makeFacade sizes its
// list of designs with this and indexes it without a check.
int floorVariants(int style) { return style == CityArt::kHouse ? 3 : 2; }

// The band images of one floor variant, one per look: the plain look is painted over one
// period, the others repaint only the windows over a copy of it; then each is tiled.
std::array<TexturePtr, kLooks> paintDesigns(int style, int variant, uint32_t seed) {
    const int period = designPeriod(style);
    auto paint = [&](Painter& p, int look, bool contents) {
        // Limits the painting to one period. The floor functions work in period coordinates and
        // know nothing of the tiling that follows.
        p.setClip(0, 0, float(period), kBand);
        switch (style) {
            case CityArt::kMint:
                mintFloor(p, variant, look, contents);
                break;
            case CityArt::kHouse:
                houseFloor(p, variant, look, contents, seed);
                break;
            case CityArt::kGlass:
                glassFloor(p, variant, look, seed);
                break;
            default:
                brickFloor(p, look, contents, seed);
                break;
        }
        p.clearClip();
    };
    std::array<TexturePtr, kLooks> out;
    out[kPlain] = makeTexture(W, kBand);
    Painter plain(*out[kPlain]);
    paint(plain, kPlain, false);
    // Each further look starts as a full copy of the finished plain band, so the plain look has to
    // be complete but need not be tiled yet. Walls, ledges and bricks are thereby identical in all
    // looks, and cells of different looks join without a visible edge.
    for (int look = kLit; look < kLooks; ++look) {
        out[size_t(look)] = std::make_shared<Texture>(*out[kPlain]);
        Painter p(*out[size_t(look)]);
        paint(p, look, true);
    }
    for (TexturePtr& band : out) {
        // Tiling waits until a band is fully painted. The fire escape comes after it, since it
        // would otherwise be overwritten by the tiling or, if placed within the first period,
        // repeated along the whole facade. It goes on all three looks so that cells with different
        // looks still fit together across it.
        tileColumns(*band, period);
        if (style == CityArt::kBrick) {
            Painter p(*band);
            fireEscape(p, variant == 0);
        }
    }
    return out;
}

TexturePtr paintGround(int style, uint32_t seed) {
    // The ground band has no looks: the windows of the shops are the same in each module, and
    // makeFacade copies this band in one piece.
    TexturePtr band = makeTexture(W, kBand);
    Painter p(*band);
    p.setClip(0, 0, kGroundPeriod, kBand);
    switch (style) {
        case CityArt::kMint:
            mintGround(p, seed);
            break;
        case CityArt::kHouse:
            houseGround(p, seed);
            break;
        case CityArt::kGlass:
            glassGround(p);
            break;
        default:
            brickGround(p, seed);
            break;
    }
    p.clearClip();
    tileColumns(*band, kGroundPeriod);
    return band;
}

TexturePtr makeFacade(int style) {
    // The pixels start with no set value, so the loops below have to write each one. They do as
    // long as the cell width divides the facade width and the slices reach the top, which the
    // rounding up of the slice count sees to.
    TexturePtr tex = Texture::unfilled(W, H);  // the floors are copied over all of it
    // The parts derive their own seeds from the style's: variants add 0, 13 or 26, the ground adds
    // 91 and the choice of looks adds 5. Each part can then be changed without disturbing the
    // random numbers of the others.
    const uint32_t seed = 1000u + uint32_t(style) * 77u;
    // designs[variant][look]
    std::vector<std::array<TexturePtr, kLooks>> designs(size_t(floorVariants(style)));
    for (int v = 0; v < floorVariants(style); ++v)
        designs[size_t(v)] = paintDesigns(style, v, seed + uint32_t(v) * 13u);
    const TexturePtr ground = paintGround(style, seed + 91u);
    // Stack the floors; each window cell of a floor gets its own look (mostly plain, some
    // lit, a few with curtains, blinds, plants or an air conditioner). The rows above the
    // last sampled slice get regular floors too.
    SeededRandom rng(seed + 5u);
    const int cell = cellWidth(style);
    // Rounded up, so the top slice may be partly outside. For a height of 1000 there would be 13
    // slices, and the last would start at 1000 - 1040 = -40: skip is then 40, and the lower 40
    // rows of its band land at the top of the picture.
    const int slices = (H + kBand - 1) / kBand;
    for (int k = 0; k < slices; ++k) {
        const int top = H - kBand * (k + 1);
        const int skip = top < 0 ? -top : 0;  // the topmost slice is cut by the image edge
        if (k == 0) {
            copyBlock(*ground, 0, skip, *tex, 0, top + skip, W, kBand - skip);
            continue;
        }
        const auto& looks = designs[size_t(floorVariant(style, k))];
        // The generator gives one number per cell: below 0.74 is plain, up to 0.9 lit, the rest
        // the third look, so roughly 74, 16 and 10 percent. A cell is copied from the same x in
        // the band as it has in the facade, which keeps the fire escape and everything else that
        // spans several cells in line.
        for (int x = 0; x < W; x += cell) {
            const float r = rng.unit();
            const int look = r < 0.74f ? kPlain : (r < 0.9f ? kLit : kAlt);
            copyBlock(*looks[size_t(look)], x, skip, *tex, x, top + skip, cell, kBand - skip);
        }
    }
    return tex;
}

// ---------------------------------------------------------------------------------------
// Roofs: rooftop details stand behind the parapet, the cornice runs along the bottom.

void waterTank(Painter& p, float cx, float bottom, float s) {
    // The tank stands on bottom and is 104 * s tall: 26 for the legs, 52 for the body and 26 for
    // the roof. It has to fit above the parapet: with s = 0.76 on the mint roof, where bottom is
    // 84, the tip is at about y = 5.
    const Color wood = Color::rgb8(176, 116, 76);
    const float w = 70 * s, h = 52 * s, legs = 26 * s;
    const float x = cx - w / 2, y = bottom - legs - h;
    for (int i = 0; i < 3; ++i) {
        const float lx = x + 8 * s + float(i) * (w - 16 * s) / 2;
        // The factor i - 1 is -1, 0 and 1, so the outer legs spread outwards by 6 * s at the foot
        // and the middle one stands straight.
        p.line(lx, y + h, lx + (float(i) - 1) * 6 * s, bottom, 4 * s, kInk);
    }
    p.line(x + 8 * s, bottom - legs * 0.4f, x + w - 8 * s, bottom - legs * 0.4f, 3 * s, kInk);
    p.roundRect(x, y, w, h, 6 * s, wood, kInk, 3);
    for (float sx = x + 9 * s; sx < x + w - 4 * s; sx += 9 * s)
        p.fillRect(sx, y + 3, 1.5f, h - 6, shade(wood, 0.8f));
    for (int b = 0; b < 2; ++b)
        p.fillRect(x + 2, y + h * (0.3f + 0.4f * float(b)), w - 4, 3 * s, Color::rgb8(96, 90, 98));
    p.fillRect(x + 5 * s, y + 4, 6 * s, h - 8, withAlpha(kWhite, 0.25f));
    p.shadeBottom(x, y, w, h, 0.18f);
    p.polygon({{x - 6 * s, y + 2}, {cx, y - 26 * s}, {x + w + 6 * s, y + 2}}, Color::rgb8(120, 104, 110),
              kInk, 3);
    p.fillPolygon({{x, y}, {cx, y - 22 * s}, {cx - 6 * s, y}}, withAlpha(kWhite, 0.18f));
}

void antenna(Painter& p, float x, float bottom, float h) {
    p.line(x, bottom, x, bottom - h, 4, kInk);
    // The thinner steel line over the 4 px ink line leaves 1 px of outline on each side. The masts
    // end at bottom - h, so h also has to leave room for the lamp on top: the house roof, with
    // bottom at 52, uses only 44.
    p.line(x, bottom, x, bottom - h, 2, kRoofSteel);
    for (int i = 1; i < 4; ++i) {
        // Three crossbars at 48, 66 and 84 percent of the height, with half widths of 12, 8 and 4
        // px, so the antenna tapers towards the top.
        const float y = bottom - h * (0.3f + 0.18f * float(i));
        const float half = 16.f - 4.f * float(i);
        p.line(x - half, y, x + half, y, 3, kInk);
    }
    p.radialGlow(x, bottom - h, 14, withAlpha(Color::rgb8(255, 90, 80), 0.7f),
                 withAlpha(Color::rgb8(255, 90, 80), 0.f));
    p.circle(x, bottom - h, 4, Color::rgb8(255, 96, 86), kInk, 2);
}

void acUnit(Painter& p, float x, float bottom, float w, float h) {
    p.roundRect(x, bottom - h, w, h, 4, Color::rgb8(214, 218, 226), kInk, 3);
    // The fan takes a square of side h at the left end and the grille gets w - h - 8 of what is
    // left, so w must be greater than h + 8. A 58 x 28 unit has a grille 22 px wide.
    p.circle(x + h * 0.55f, bottom - h * 0.5f, h * 0.34f, Color::rgb8(140, 146, 160), kInk, 2);
    p.line(x + h * 0.55f - h * 0.22f, bottom - h * 0.5f, x + h * 0.55f + h * 0.22f, bottom - h * 0.5f, 2,
           kInk);
    for (float gy = bottom - h + 8; gy < bottom - 6; gy += 5)
        p.fillRect(x + h + 2, gy, w - h - 8, 2, Color::rgb8(160, 166, 178));
    p.fillRect(x + 3, bottom - h + 3, w - 6, 3, withAlpha(kWhite, 0.5f));
}

void dish(Painter& p, float cx, float bottom) {
    // The mast is drawn first and the bowl covers its upper end. The bowl's top is 50 px above
    // bottom, which on the house roof at 52 leaves 2 px to the edge of the picture.
    p.line(cx, bottom, cx + 4, bottom - 22, 4, kInk);
    p.ellipse(cx - 2, bottom - 30, 16, 20, Color::rgb8(236, 238, 242), kInk, 3);
    p.fillEllipse(cx + 2, bottom - 30, 9, 14, Color::rgb8(206, 210, 218));
    p.line(cx - 2, bottom - 30, cx + 16, bottom - 34, 2, kInk);
    p.fillCircle(cx + 16, bottom - 34, 3, kInk);
}

void chimney(Painter& p, float cx, float bottom, float h, Color brick) {
    // The stack goes 4 px below bottom, where the roof's base covers it, so no gap shows at its
    // foot. The cap adds 6 px above h.
    p.roundRect(cx - 14, bottom - h, 28, h + 4, 2, brick, kInk, 3);
    for (float y = bottom - h + 10; y < bottom; y += 8) p.fillRect(cx - 12, y, 24, 1.5f, shade(brick, 0.8f));
    p.roundRect(cx - 18, bottom - h - 6, 36, 8, 2, Color::rgb8(120, 112, 116), kInk, 3);
    p.fillRect(cx - 10, bottom - h + 2, 4, h - 4, withAlpha(kWhite, 0.2f));
}

void vent(Painter& p, float cx, float bottom) {
    p.roundRect(cx - 6, bottom - 22, 12, 24, 2, kRoofSteel, kInk, 2.5f);
    p.roundRect(cx - 11, bottom - 28, 22, 8, 3, Color::rgb8(176, 182, 194), kInk, 2.5f);
}

// Rooftop details, one arrangement per variant.
void roofDetails(Painter& p, int style, int variant, float bottom) {
    // Positions are in the full width of the roof, since details are not tiled, and the middle is
    // at 288. A variant other than 0, 1 or 2 draws nothing and leaves the bare roof base.
    const Color brick = Color::rgb8(196, 110, 84);
    switch (style) {
        // Every arrangement has something near the middle, which any crop of a beam of
        // 3 units or more contains.
        case CityArt::kMint:
            if (variant == 0) {
                acUnit(p, 80, bottom, 58, 28);
                waterTank(p, 288, bottom, 0.76f);
                antenna(p, 460, bottom, 70);
            }
            if (variant == 1) {
                acUnit(p, 90, bottom, 64, 30);
                vent(p, 288, bottom);
                waterTank(p, 440, bottom, 0.7f);
            }
            if (variant == 2) {
                antenna(p, 120, bottom, 60);
                dish(p, 290, bottom);
                acUnit(p, 410, bottom, 58, 28);
                vent(p, 520, bottom);
            }
            break;
        case CityArt::kHouse:
            if (variant == 0) {
                chimney(p, 110, bottom, 30, brick);
                chimney(p, 288, bottom, 38, brick);
            }
            if (variant == 1) {
                chimney(p, 270, bottom, 38, brick);
                antenna(p, 480, bottom, 44);
            }
            if (variant == 2) {
                chimney(p, 90, bottom, 32, brick);
                dish(p, 300, bottom);
                chimney(p, 500, bottom, 36, brick);
            }
            break;
        case CityArt::kGlass:
            if (variant == 0) {
                antenna(p, 288, bottom, 70);
                acUnit(p, 100, bottom, 70, 32);
                acUnit(p, 410, bottom, 70, 32);
            }
            if (variant == 1) {
                dish(p, 170, bottom);
                antenna(p, 288, bottom, 66);
                antenna(p, 430, bottom, 60);
            }
            if (variant == 2) {
                // Window-cleaning gantry.
                p.roundRect(262, bottom - 30, 30, 30, 3, Color::rgb8(240, 190, 70), kInk, 3);
                p.line(277, bottom - 28, 440, bottom - 40, 6, kInk);
                p.line(277, bottom - 28, 440, bottom - 40, 3, Color::rgb8(250, 206, 90));
                p.line(440, bottom - 40, 440, bottom - 6, 2, kInk);
                acUnit(p, 110, bottom, 70, 30);
                antenna(p, 500, bottom, 64);
            }
            break;
        default:
            if (variant == 0) {
                chimney(p, 120, bottom, 30, brick);
                waterTank(p, 300, bottom, 0.78f);
            }
            if (variant == 1) {
                vent(p, 120, bottom);
                waterTank(p, 280, bottom, 0.76f);
                dish(p, 450, bottom);
            }
            if (variant == 2) {
                acUnit(p, 100, bottom, 60, 28);
                chimney(p, 290, bottom, 34, brick);
                waterTank(p, 450, bottom, 0.72f);
            }
            break;
    }
}

void corbelCornice(Painter& p, float y, float h, Color stone, float pitch) {
    p.fillRect(0, y, W, h, stone);
    p.fillRect(0, y, W, 2, withAlpha(kWhite, 0.55f));
    p.fillRect(0, y - 1.5f, W, 1.5f, withAlpha(kInk, 0.7f));
    // The corbels fill what is left under the upper band. With h = 34 the band is 12.2 px and a
    // corbel 11.8 px high; with h = 28 they are 10.1 and 7.9. A cornice lower than about 16 px
    // would leave no height for them.
    const float band = h * 0.36f;
    p.fillRect(0, y + band, W, 2, withAlpha(kInk, 0.5f));
    // The first corbel stands half a pitch in, so the gap across a period edge is a full pitch
    // again. That needs a pitch that divides the roof's period: 24 goes into 144 and 288, and 36
    // into 72.
    for (float x = pitch * 0.5f; x < W; x += pitch) {
        p.roundRect(x - 5, y + band + 2, 10, h - band - 10, 2, shade(stone, 0.94f), kInk, 2);
    }
    p.fillRect(0, y + h - 7, W, 7, shade(stone, 0.9f));
    p.fillRect(0, y + h - 8, W, 1.5f, withAlpha(kInk, 0.5f));
    p.fillRect(0, y + h - 2, W, 2, withAlpha(kInk, 0.6f));
}

// The house needs 288 px because just one of its three dormers is lit, and the glass tower because
// its two reflections differ. Mint's 144 matches the spacing of the pilasters below.
int roofPeriod(int style) {
    switch (style) {
        case CityArt::kMint:
            return 144;
        case CityArt::kHouse:
            return 288;
        case CityArt::kGlass:
            return 288;
        default:
            return 72;
    }
}

// The cornice and parapet of a style, the same for all its variants; painted over one
// period and tiled.
TexturePtr makeRoofBase(int style) {
    // What lies above the parapet is left unpainted, and makeRoof counts on that: where the base
    // has no pixels, the rooftop details behind it stay visible.
    TexturePtr tex = makeTexture(W, kRoofH);
    Painter p(*tex);
    const float pw = float(roofPeriod(style));
    p.setClip(0, 0, pw, kRoofH);
    switch (style) {
        case CityArt::kMint: {
            const Color trim = kMintTrim;
            // Balustrade with pedestals over the pilasters.
            p.roundRect(-4, 78, pw + 8, 6, 2, trim, kInk, 2.5f);
            for (float x = 8; x < pw; x += 16) {
                p.fillEllipse(x, 92, 4.5f, 6, kInk);
                p.fillRect(x - 2.5f, 84, 5, 16, kInk);
                p.fillEllipse(x, 92, 3, 4.5f, trim);
                p.fillRect(x - 1.5f, 84, 3, 16, trim);
            }
            p.fillRect(0, 84, pw, 3, withAlpha(kInk, 0.2f));
            // Pedestals at 0 and 144 stand over the facade's pilasters, which have the same
            // positions, and are completed by tiling as those are.
            for (int m = 0; m <= 1; ++m) p.roundRect(144.f * float(m) - 10, 74, 20, 32, 2, trim, kInk, 2.5f);
            p.roundRect(-4, 100, pw + 8, 6, 2, trim, kInk, 2.5f);
            corbelCornice(p, 106, 34, Color::rgb8(236, 244, 236), 24);
            break;
        }
        case CityArt::kHouse: {
            // Mansard of clay tiles with dormers over the windows.
            const Color tile = Color::rgb8(214, 110, 82);
            solid(p, 0, 50, pw, 64, kInk);
            solid(p, 0, 53, pw, 60, shade(tile, 0.8f));
            // Rows go from the ridge downwards, and each one covers the lower part of the row
            // above. Odd rows are shifted by half a tile of 18 px, and 288 / 18 = 16 tiles fit the
            // period. The last row hangs below the roof area and is hidden by the cornice at y =
            // 112.
            for (int row = 0; row < 6; ++row) {
                const float y = 55.f + 9.5f * float(row);
                const float off = (row % 2) ? 9.f : 0.f;
                const Color c = mix(shade(tile, 1.1f), shade(tile, 0.9f), float(row) / 5.f);
                for (float x = -off; x < pw + 10; x += 18) {
                    p.fillCircle(x + 9, y + 6, 9.5f, shade(c, 0.78f));
                    p.fillCircle(x + 9, y + 5, 8.5f, c);
                    p.fillCircle(x + 6, y + 2.5f, 2.5f, withAlpha(kWhite, 0.22f));
                }
            }
            p.roundRect(-4, 46, pw + 8, 8, 2, Color::rgb8(122, 84, 80), kInk, 3);
            for (int j = 0; j < 3; ++j) {
                // The dormers are centred at 48, 144 and 240, directly above the facade's windows,
                // which are centred at 48 in each 96 px period.
                const float cx = 48.f + 96.f * float(j);
                p.polygon({{cx - 25, 74}, {cx, 58}, {cx + 25, 74}}, kPeachTrim, kInk, 3);
                p.roundRect(cx - 20, 72, 40, 36, 3, kPeachTrim, kInk, 3);
                houseWindow(p, cx, 76, 24, 28, kPeachTrim, j == 1 ? kLit : kPlain);
            }
            corbelCornice(p, 112, 28, kPeachTrim, 24);
            break;
        }
        // The parapet glass has an alpha of 0.45 on otherwise empty pixels, so makeRoof blends it
        // over the details and their feet show through. The seven posts stand 48 px apart like the
        // facade's mullions, the first and last halved at the edges. The light strip at y = 116 to
        // 122 gets a 6 px glow fading away above and below it.
        case CityArt::kGlass: {
            // Glass parapet over a lit crown.
            p.fillRect(0, 74, pw, 30, withAlpha(Color::rgb8(190, 220, 250), 0.45f));
            p.fillPolygon({{60, 104}, {100, 74}, {124, 74}, {84, 104}}, withAlpha(kWhite, 0.3f));
            p.fillPolygon({{204, 104}, {244, 74}, {256, 74}, {216, 104}}, withAlpha(kWhite, 0.3f));
            p.roundRect(-4, 72, pw + 8, 5, 2, kMullion, kInk, 2.5f);
            for (int m = 0; m <= 6; ++m) p.roundRect(48.f * float(m) - 3, 74, 6, 30, 1.5f, kMullion, kInk, 2);
            solid(p, 0, 104, pw, 36, Color::rgb8(120, 126, 180));
            p.fillRect(0, 104, pw, 3, kSpandrelLight);
            p.fillRect(0, 102.5f, pw, 1.5f, withAlpha(kInk, 0.7f));
            p.fillRect(0, 116, pw, 6, Color::rgb8(255, 240, 210));
            p.verticalGradient(0, 110, pw, 6, withAlpha(Color::rgb8(255, 240, 210), 0.f),
                               withAlpha(Color::rgb8(255, 240, 210), 0.6f));
            p.verticalGradient(0, 122, pw, 6, withAlpha(Color::rgb8(255, 240, 210), 0.6f),
                               withAlpha(Color::rgb8(255, 240, 210), 0.f));
            p.fillRect(0, 130, pw, 10, Color::rgb8(100, 104, 156));
            p.fillRect(0, 129, pw, 1.5f, withAlpha(kInk, 0.5f));
            p.fillRect(0, 138, pw, 2, withAlpha(kInk, 0.6f));
            break;
        }
        default: {
            SeededRandom rng(40);
            // The bricks run down to about y = 115 although the wall ends at 112; the cornice
            // drawn after them covers the rest.
            brickWall(p, 86, 26, pw, rng);
            p.roundRect(-4, 80, pw + 8, 8, 2, kStone, kInk, 3);
            p.fillRect(0, 88, pw, 3, withAlpha(kInk, 0.2f));
            corbelCornice(p, 112, 28, Color::rgb8(240, 230, 206), 36);
            break;
        }
    }
    p.clearClip();
    tileColumns(*tex, int(pw));
    return tex;
}

// Rooftop details stand behind the parapet: painted first, then the base goes over them.
TexturePtr makeRoof(int style, int variant, const Texture& base) {
    TexturePtr tex = makeTexture(W, kRoofH);
    Painter p(*tex);
    // Where the details stand, indexed by style number, so the order must follow the styles. Each
    // height lies a few pixels below the top of that style's parapet, such as 52 for the house,
    // whose ridge beam starts at 46. The base stamped over them then hides their feet.
    const float bottom[CityArt::kStyles] = {84, 52, 80, 86};
    roofDetails(p, style, variant, bottom[style]);
    stamp(p, base, 0, 0);
    return tex;
}

// ---------------------------------------------------------------------------------------
// Ground, lots, forest, sky.

TexturePtr makeStreet() {
    // From top to bottom the cell holds the sidewalk to y = 62, the kerb's top and face to about
    // 86, an ink line, asphalt from 88 to 216, the far kerb to 226 and grass down to 256. The
    // parts overlap by a pixel or so at the ink lines, so later ones cover the edges of earlier
    // ones.
    const int w = kStreetSize.w, h = kStreetSize.h, cell = 256;
    TexturePtr tex = makeTexture(w, h);
    Painter p(*tex);
    // One 256 px cell with everything that repeats, tiled across; then a few one-offs.
    p.setClip(0, 0, cell, h);
    // Sidewalk of square pavers.
    p.verticalGradient(0, 0, cell, 62, Color::rgb8(214, 206, 196), Color::rgb8(196, 188, 178));
    for (int x = 0; x < cell; x += 64) {
        p.fillRect(float(x), 0, 2, 62, withAlpha(kInk, 0.25f));
        p.fillRect(float(x) + 2, 0, 2, 62, withAlpha(kWhite, 0.3f));
    }
    p.fillRect(0, 30, cell, 2, withAlpha(kInk, 0.2f));
    p.fillRect(0, 32, cell, 1.5f, withAlpha(kWhite, 0.3f));
    p.verticalGradient(0, 0, cell, 10, withAlpha(kInk, 0.3f), withAlpha(kInk, 0.f));
    // Kerb.
    solid(p, 0, 62, cell, 10, Color::rgb8(232, 226, 218));
    solid(p, 0, 72, cell, 14, Color::rgb8(176, 170, 164));
    p.fillRect(0, 61, cell, 1.5f, withAlpha(kInk, 0.5f));
    p.fillRect(0, 71.5f, cell, 1.5f, withAlpha(kInk, 0.4f));
    for (int x = 0; x < cell; x += 128) p.fillRect(float(x), 62, 2, 24, withAlpha(kInk, 0.35f));
    solid(p, 0, 85, cell, 3, kInk);
    // Asphalt: bands of tone with scattered grit.
    const Color tar[4] = {Color::rgb8(98, 94, 102), Color::rgb8(92, 88, 97), Color::rgb8(86, 82, 92),
                          Color::rgb8(80, 76, 86)};
    // Four bands of 32 px fill y = 88 to 216 exactly; the ink line and the far kerb follow on top
    // of their end.
    for (int i = 0; i < 4; ++i) solid(p, 0, 88.f + 32.f * float(i), cell, 32, tar[i]);
    // The grit has its own generator, separate from the grass below, so changing the number of
    // specks leaves the grass as it is.
    SeededRandom grit(5);
    for (int i = 0; i < 260; ++i) {
        const float x = grit.range(0, cell), y = grit.range(90, 212);
        p.fillCircle(x, y, grit.range(0.8f, 1.8f), withAlpha(grit.chance(0.5f) ? kWhite : kInk, 0.18f));
    }
    for (int x = 0; x < cell; x += 128)
        p.roundRect(float(x) + 16, 148, 72, 8, 3, Color::rgb8(246, 240, 226), withAlpha(kInk, 0.5f), 1.5f);
    p.fillRect(0, 100, cell, 4, withAlpha(Color::rgb8(246, 240, 226), 0.8f));
    p.fillRect(0, 198, cell, 4, withAlpha(Color::rgb8(246, 240, 226), 0.8f));
    // Far kerb and grass verge.
    solid(p, 0, 213, cell, 3, kInk);
    solid(p, 0, 216, cell, 10, Color::rgb8(186, 180, 172));
    p.fillRect(0, 216, cell, 2, withAlpha(kWhite, 0.4f));
    solid(p, 0, 226, cell, 30, Color::rgb8(110, 176, 86));
    p.fillRect(0, 226, cell, 2, withAlpha(kInk, 0.4f));
    SeededRandom rng(31);
    for (int i = 0; i < 30; ++i) {
        const float x = rng.range(0, cell);
        const float y = rng.range(232, 254);
        const Color c = rng.chance(0.5f) ? Color::rgb8(92, 156, 72) : Color::rgb8(136, 196, 104);
        // Each tuft is drawn three times, one cell apart, so that one reaching over the left or
        // right edge comes in again on the other side. Position and colour are chosen before this
        // loop, which keeps the copies alike.
        for (int rep = -1; rep <= 1; ++rep)
            p.fillPolygon({{x - 4 + float(rep * cell), y + 4},
                           {x + float(rep * cell), y - 7},
                           {x + 4 + float(rep * cell), y + 4}},
                          c);
    }
    p.clearClip();
    // The marks that follow are drawn after tiling because they would otherwise show up four
    // times. They keep away from the left and right edges, so the whole strip still repeats.
    tileColumns(*tex, cell);
    // A manhole, a patch, an oil stain and a crack.
    p.ellipse(700, 178, 34, 9, Color::rgb8(90, 86, 92), kInk, 2.5f);
    p.fillEllipse(700, 177, 26, 6, Color::rgb8(104, 100, 108));
    p.fillRoundRect(240, 116, 90, 18, 6, withAlpha(Color::rgb8(110, 106, 116), 0.8f));
    p.fillEllipse(880, 126, 28, 5, withAlpha(kInk, 0.25f));
    p.line(420, 170, 460, 182, 2, withAlpha(kInk, 0.35f));
    p.line(460, 182, 478, 178, 2, withAlpha(kInk, 0.35f));
    return tex;
}

TexturePtr makeEarth() {
    const int w = kEarthSize.w, h = kEarthSize.h, cell = 512;
    TexturePtr tex = makeTexture(w, h);
    Painter p(*tex);
    p.setClip(0, 0, cell, h);
    solid(p, 0, 0, cell, h, Color::rgb8(140, 94, 66));
    SeededRandom rng(77);
    // Darker clods and pebbles, repeated across the cell's edges so the tile wraps.
    auto wrapped = [&](float x, float y, float ext, auto&& draw) {
        // Tries the shape at its own place and at the eight neighbouring tile positions, and skips
        // those that cannot touch the cell. A clod at x = 500 that reaches 40 px is also drawn at
        // 500 - 512 = -12 and fills the left edge. ext has to be at least the shape's reach in
        // both directions, or a needed copy would be dropped.
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b) {
                const float px = x + float(a * cell), py = y + float(b * h);
                if (px < -ext || px > float(cell) + ext || py < -ext || py > float(h) + ext) continue;
                draw(px, py);
            }
    };
    // Size and place are drawn from the generator before wrapped is called; taken inside it, each
    // copy of a clod would differ and the edges would not match.
    for (int i = 0; i < 30; ++i) {
        const float x = rng.range(0, cell), y = rng.range(0, float(h));
        const float rx = rng.range(20, 60), ry = rng.range(8, 20);
        wrapped(x, y, rx, [&](float px, float py) { p.fillEllipse(px, py, rx, ry, kEarthBrown); });
    }
    for (int i = 0; i < 36; ++i) {
        const float x = rng.range(0, cell), y = rng.range(0, float(h));
        const float r = rng.range(4, 11);
        const Color c = rng.chance(0.5f) ? Color::rgb8(186, 170, 156) : Color::rgb8(160, 146, 138);
        wrapped(x, y, 2 * r, [&](float px, float py) {
            p.ellipse(px, py, r * 1.3f, r, c, withAlpha(kInk, 0.8f), 2);
            p.fillEllipse(px - r * 0.3f, py - r * 0.35f, r * 0.5f, r * 0.3f, withAlpha(kWhite, 0.35f));
        });
    }
    for (int i = 0; i < 200; ++i)
        p.fillCircle(rng.range(0, cell), rng.range(0, float(h)), rng.range(1, 2.5f), withAlpha(kInk, 0.2f));
    p.clearClip();
    tileColumns(*tex, cell);
    return tex;
}

TexturePtr makeLotPlaceholder() {
    const float w = float(kLotSize.w), h = float(kLotSize.h);
    TexturePtr tex = makeTexture(kLotSize.w, kLotSize.h);
    Painter p(*tex);
    // Soft shadow, plate, highlight: symmetric, so only the left end is painted.
    p.setClip(0, 0, 80, h);
    p.fillRoundRect(12, 16, w - 24, h - 22, 40, withAlpha(Color::rgb8(40, 40, 40), 0.16f));
    p.fillRoundRect(12, 14, w - 24, h - 22, 40, withAlpha(Color::rgb8(40, 40, 40), 0.14f));
    p.roundRect(10, 8, w - 20, h - 22, 40, Color::rgb8(246, 246, 246), Color::rgb8(150, 150, 150), 5);
    p.verticalGradient(16, 14, w - 32, 40, withAlpha(kWhite, 0.8f), withAlpha(kWhite, 0.f), 34);
    p.verticalGradient(16, h - 60, w - 32, 40, withAlpha(Color::rgb8(200, 200, 200), 0.f),
                       withAlpha(Color::rgb8(200, 200, 200), 0.6f), 34);
    p.clearClip();
    // Must come before the dashes and the plus sign: it replaces columns 80 to 349 with copies of
    // column 79 and would wipe out or smear anything drawn there.
    mirrorFromLeft(*tex, 80, int(w) / 2);
    // Dashed outline inside the edge.
    const Color dash = Color::rgb8(168, 168, 168);
    const float x0 = 34, y0 = 28, x1 = w - 34, y1 = h - 38, r = 22;
    // Dashes of 16 px every 30 px along the top and bottom, from x = 56. The limit of 634 makes
    // the last one start at 626 and end at 642, just before the right corner begins at 644.
    for (float x = x0 + r; x < x1 - r - 10; x += 30) {
        p.line(x, y0, x + 16, y0, 5, dash);
        p.line(x, y1, x + 16, y1, 5, dash);
    }
    for (float y = y0 + r + 4; y < y1 - r - 6; y += 30) {
        p.line(x0, y, x0, std::fmin(y + 14, y1 - r), 5, dash);
        p.line(x1, y, x1, std::fmin(y + 14, y1 - r), 5, dash);
    }
    // Bit 0 of c chooses right or left and bit 1 bottom or top; sx and sy flip the same two dashes
    // into each corner. They cover 0.15 to 0.65 and 0.9 to 1.4 radians of a quarter turn of 1.57.
    // At a radius of 22 each is about 11 px long, short enough to be drawn as a straight line.
    for (int c = 0; c < 4; ++c) {
        const float cx = c % 2 ? x1 - r : x0 + r, cy = c / 2 ? y1 - r : y0 + r;
        const float sx = c % 2 ? 1.f : -1.f, sy = c / 2 ? 1.f : -1.f;
        for (int seg = 0; seg < 2; ++seg) {
            const float a0 = 0.15f + 0.75f * float(seg), a1 = a0 + 0.5f;
            p.line(cx + sx * r * std::cos(a0), cy + sy * r * std::sin(a0), cx + sx * r * std::cos(a1),
                   cy + sy * r * std::sin(a1), 5, dash);
        }
    }
    // Plus sign.
    const float cx = w / 2, cy = (y0 + y1) / 2;
    // Both dark bars go first and both light ones after them. If each bar were finished in turn,
    // the outline of the second would cross the middle of the plus. The widths of 20 and 13 leave
    // an outline of 3.5 px.
    p.line(cx - 26, cy, cx + 26, cy, 20, Color::rgb8(120, 120, 120));
    p.line(cx, cy - 26, cx, cy + 26, 20, Color::rgb8(120, 120, 120));
    p.line(cx - 26, cy, cx + 26, cy, 13, Color::rgb8(200, 200, 200));
    p.line(cx, cy - 26, cx, cy + 26, 13, Color::rgb8(200, 200, 200));
    return tex;
}

// Tree sprites, painted once and stamped many times.
TexturePtr makeRoundTree(Color leaf, float s, uint32_t seed) {
    const int w = int(150 * s), h = int(190 * s);
    TexturePtr tex = makeTexture(w, h);
    Painter p(*tex);
    SeededRandom rng(seed);
    // The ground line is 4 px above the lower edge, which gives the foot of the trunk room.
    // makeForest adds the same 4 px when it places the tree.
    const float x = float(w) / 2, ground = float(h) - 4;
    const Color trunk = kEarthBrown;
    p.roundRect(x - 8 * s, ground - 70 * s, 16 * s, 72 * s, 4 * s, trunk, kInk, 3);
    struct Blob {
        float dx, dy, r;
    };
    // Offsets from the foot of the trunk, before scaling. The crown reaches 68 to the side, out of
    // the 75 that half the picture has. The outline of 3.5 px does not scale, so s should stay
    // above 0.5 for it to fit.
    const Blob blobs[] = {{-34, -92, 34}, {32, -94, 34}, {0, -128, 42}, {-14, -76, 28}, {18, -72, 28}};
    // Outline, dark shade and light leaf colour each go over all the blobs before the next begins,
    // so the crown reads as one shape with a single outline. The light blobs are smaller and
    // shifted up and to the left, which leaves the shade at the lower right.
    for (const Blob& b : blobs) p.fillCircle(x + b.dx * s, ground + b.dy * s, b.r * s + 3.5f, kInk);
    const Color dark = shade(leaf, 0.82f);
    for (const Blob& b : blobs) p.fillCircle(x + b.dx * s, ground + b.dy * s, b.r * s, dark);
    for (const Blob& b : blobs)
        p.fillCircle(x + (b.dx - 4) * s, ground + (b.dy - 5) * s, b.r * s * 0.86f, leaf);
    for (int i = 0; i < 3; ++i) {
        const Blob& b = blobs[i];
        p.fillCircle(x + (b.dx - b.r * 0.35f) * s, ground + (b.dy - b.r * 0.4f) * s, b.r * s * 0.22f,
                     withAlpha(shade(leaf, 1.3f), 0.7f));
    }
    // The seed settles whether this tree bears fruit and where. The sprite is stamped many times,
    // so all its copies are alike.
    if (rng.chance(0.5f))
        for (int i = 0; i < 5; ++i)
            p.circle(x + rng.range(-44, 44) * s, ground + rng.range(-140, -70) * s, 4.5f * s,
                     Color::rgb8(236, 90, 80), kInk, 1.5f);
    return tex;
}

TexturePtr makePineTree(Color leaf, float s) {
    const int w = int(120 * s), h = int(180 * s);
    TexturePtr tex = makeTexture(w, h);
    Painter p(*tex);
    const float x = float(w) / 2, ground = float(h) - 4;
    const Color trunk = Color::rgb8(116, 78, 58);
    p.roundRect(x - 7 * s, ground - 40 * s, 14 * s, 42 * s, 3 * s, trunk, kInk, 3);
    // Tiers go from the top down, and each is painted over the one above. Their tips are at 172,
    // 132 and 92 and their lower edges at 70, 46 and 22 above the ground, times s, so neighbouring
    // tiers overlap.
    for (int t = 0; t < 3; ++t) {
        const float top = ground - (172 - 40 * float(t)) * s, bottom = ground - (70 - 24 * float(t)) * s;
        const float half = (36 + 14 * float(t)) * s;
        p.polygon({{x, top}, {x + half, bottom}, {x - half, bottom}}, leaf, kInk, 3.5f);
        p.fillPolygon({{x, top + 6}, {x + half - 6, bottom - 3}, {x + 4, bottom - 3}},
                      withAlpha(shade(leaf, 0.8f), 0.6f));
        p.fillPolygon({{x - 2, top + 10}, {x - half * 0.5f, bottom - 8}, {x - half * 0.3f, bottom - 8}},
                      withAlpha(shade(leaf, 1.3f), 0.7f));
    }
    return tex;
}

TexturePtr makeForest() {
    const int w = kForestSize.w, h = kForestSize.h;
    TexturePtr tex = makeTexture(w, h);
    Painter p(*tex);
    // One generator serves the humps and then the trees, so changing the number of humps moves
    // every tree.
    SeededRandom rng(909);
    // Far canopy: a dark rolling mass.
    const Color far = Color::rgb8(62, 120, 84);
    struct Hump {
        float x, y, r;
    };
    // The humps are stored because they are drawn in three passes (outline, fill, highlight) that
    // need the same positions and sizes. There are 16 of them, 64 px apart across the 1024 px.
    std::vector<Hump> humps;
    for (float x = 0; x < float(w); x += 64)
        humps.push_back({x, 300 + rng.range(-30, 30), rng.range(52, 70)});
    // Runs draw for each hump and for its copies one width to the left and right, leaving out
    // those that cannot reach the picture. The margin of 8 allows for the 4 px outline.
    auto eachHump = [&](auto&& draw) {
        for (const Hump& m : humps)
            for (int rep = -1; rep <= 1; ++rep) {
                const float x = m.x + float(rep * w);
                if (x < -m.r - 8 || x > float(w) + m.r + 8) continue;
                draw(x, m.y, m.r);
            }
    };
    // Only the tops of the humps show above the solid mass, so they are drawn clipped.
    p.setClip(0, 0, float(w), 306);
    eachHump([&](float x, float y, float r) { p.fillCircle(x, y, r + 4, kInk); });
    eachHump([&](float x, float y, float r) { p.fillCircle(x, y, r, far); });
    p.clearClip();
    // Starts 2 px above the lower end of the clip used for the humps, so the two areas overlap and
    // no gap appears between them. It also covers the ink that the humps leave inside that strip.
    solid(p, 0, 304, float(w), float(h - 304), far);
    eachHump([&](float x, float y, float r) {
        p.fillCircle(x - r * 0.35f, y - r * 0.4f, r * 0.24f, withAlpha(shade(far, 1.2f), 0.5f));
    });
    // Tree sprites stamped in three rows (mirrored at random), across the wrap so the strip
    // tiles.
    const Color leaves[] = {Color::rgb8(84, 160, 90), Color::rgb8(104, 178, 96), Color::rgb8(72, 146, 100),
                            Color::rgb8(122, 190, 100)};
    // Five sprites are enough for the whole forest. The front ones are made at a larger scale
    // instead of being enlarged, so their outlines keep the same thickness.
    const TexturePtr back[3] = {makeRoundTree(leaves[0], 1.45f, 1), makeRoundTree(leaves[3], 1.25f, 2),
                                makePineTree(leaves[2], 1.45f)};
    const TexturePtr front[2] = {makeRoundTree(leaves[1], 1.9f, 4), makePineTree(leaves[3], 1.8f)};
    for (int row = 0; row < 3; ++row) {
        // Rows go from far to near, so nearer trees cover farther ones. They have 9, 7 and 5
        // trees: fewer but, in the last row, bigger.
        const int ground = 560 + 150 * row;
        const int n = 9 - row * 2;
        for (int i = 0; i < n; ++i) {
            // Trees are spread evenly and shifted by up to 0.6 of their spacing. In the back row
            // the spacing is 1024 / 9 = 114 px and the shift up to 68 px, which breaks up the grid
            // but keeps the trees in order.
            const float x = (float(i) + rng.range(0.f, 0.6f)) * float(w) / float(n);
            const Texture& t = row == 2 ? *front[rng.chance(0.4f) ? 1 : 0] : *back[rng.below(3)];
            const bool mirror = rng.chance(0.5f);
            for (int rep = -1; rep <= 1; ++rep) {
                // A tree near an edge is stamped on both sides. With a sprite 217 px wide at x =
                // 1000, px is 892, and the copy at 892 - 1024 = -132 shows its last 85 columns at
                // the left edge. The mirroring was decided before the loop, so the two parts fit.
                const int px = int(x) + rep * w - t.width / 2;
                if (px + t.width < 0 || px > w) continue;
                // The 4 px put the sprite's own ground line on the row's. With the 10 px added per
                // row, the trees stand at y = 560, 720 and 880.
                stamp(p, t, px, ground - t.height + 4 + row * 10, mirror);
            }
        }
    }
    // Bushes along the bottom.
    const Color bush = Color::rgb8(96, 176, 84);
    // The outlines of all bushes come first, so the ones between neighbours are covered by the
    // fills. The circles are 52 px apart and reach past the lower edge at 900, where they still
    // overlap, so the bottom row is closed.
    for (float x = 0; x < w + 30; x += 52) p.fillCircle(x, 884, 40, kInk);
    for (float x = 0; x < w + 30; x += 52) {
        p.fillCircle(x, 884, 36, bush);
        p.fillCircle(x - 12, 866, 7, withAlpha(shade(bush, 1.25f), 0.7f));
    }
    return tex;
}

TexturePtr makeCityLimit() {
    TexturePtr tex = makeTexture(kCityLimitSize.w, kCityLimitSize.h);
    Painter p(*tex);
    p.fillEllipse(100, 388, 60, 9, withAlpha(kInk, 0.3f));
    // Post.
    p.roundRect(92, 120, 16, 268, 4, Color::rgb8(176, 182, 194), kInk, 3.5f);
    p.fillRect(96, 124, 4, 260, withAlpha(kWhite, 0.45f));
    p.roundRect(80, 370, 40, 16, 4, Color::rgb8(120, 124, 136), kInk, 3);
    // Yellow board: the city crossed out.
    const Color yellow = Color::rgb8(255, 210, 70);
    p.roundRect(14, 20, 172, 132, 18, yellow, kInk, 5);
    strokeRoundRect(p, 25, 31, 150, 110, 12, 3, kInk);
    p.fillRect(44, 92, 24, 34, kInk);
    p.fillRect(70, 70, 26, 56, kInk);
    p.fillRect(98, 84, 22, 42, kInk);
    p.fillRect(122, 100, 32, 26, kInk);
    p.fillPolygon({{70, 70}, {83, 56}, {96, 70}}, kInk);
    // The windows are cut out by painting them in the board's yellow over the black houses. The
    // red bar across the town comes after them.
    for (int i = 0; i < 3; ++i) p.fillRect(76, 78 + 14 * float(i), 5, 7, yellow);
    for (int i = 0; i < 2; ++i) p.fillRect(104, 92 + 14 * float(i), 5, 7, yellow);
    // A 14 px ink line with an 8 px red one on top gives the bar a 3 px outline.
    p.line(38, 132, 162, 40, 14, kInk);
    p.line(38, 132, 162, 40, 8, Color::rgb8(230, 64, 56));
    p.verticalGradient(20, 26, 160, 30, withAlpha(kWhite, 0.35f), withAlpha(kWhite, 0.f), 14);
    // Striped barrier below.
    p.roundRect(30, 276, 12, 104, 3, Color::rgb8(176, 182, 194), kInk, 3);
    p.roundRect(158, 276, 12, 104, 3, Color::rgb8(176, 182, 194), kInk, 3);
    p.roundRect(22, 250, 156, 30, 6, kWhite, kInk, 4);
    // Keeps the slanted stripes inside the barrier's 4 px border. They run from y = 252 to 278 and
    // start left of the board at x = 16, so their ends are cut off on all sides and the pattern
    // fills it completely.
    p.setClip(26, 254, 148, 22);
    for (float x = 16; x < 178; x += 28)
        p.fillPolygon({{x, 278}, {x + 14, 252}, {x + 28, 252}, {x + 14, 278}}, Color::rgb8(230, 64, 56));
    p.clearClip();
    p.fillRect(28, 256, 144, 4, withAlpha(kWhite, 0.4f));
    return tex;
}

TexturePtr makeSky() {
    // 8 px wide is enough because the colour changes only from top to bottom. The three gradients,
    // of 200, 200 and 112 rows, add up to 512 and so set each pixel of a texture that starts
    // unfilled. Each begins with the colour the last one ended on, so no line shows between them.
    TexturePtr tex = Texture::unfilled(kSkySize.w, kSkySize.h);  // the gradients cover it
    Painter p(*tex);
    p.verticalGradient(0, 0, 8, 200, kEveningSky[0], kEveningSky[1]);
    p.verticalGradient(0, 200, 8, 200, kEveningSky[1], kEveningSky[2]);
    p.verticalGradient(0, 400, 8, 112, kEveningSky[2], kEveningSky[3]);
    return tex;
}

TexturePtr makeCloud(int which) {
    // which must be 0, 1 or 2, as it indexes the table of shapes without a check.
    TexturePtr tex = makeTexture(kCloudSize.w, kCloudSize.h);
    Painter p(*tex);
    struct Puff {
        float x, y, r;
    };
    static const Puff shapes[3][6] = {
        {{70, 92, 34}, {118, 70, 46}, {170, 60, 50}, {220, 84, 38}, {150, 100, 32}, {250, 104, 24}},
        {{60, 100, 28}, {100, 80, 38}, {150, 72, 40}, {196, 90, 34}, {236, 104, 24}, {128, 104, 28}},
        {{50, 104, 24}, {96, 90, 34}, {148, 66, 48}, {206, 78, 40}, {250, 100, 26}, {176, 104, 28}},
    };
    const Color outline = kEveningCloudOutline;
    const Color body = kEveningCloud;
    const Color under = kEveningCloudUnder;
    // The outline is the whole cloud drawn 4 px larger, puffs and base bar together, before any of
    // the body. The base bar goes from 230 x 28 to 222 x 24, which leaves 4 px at both ends and
    // below.
    for (const Puff& f : shapes[which]) p.fillCircle(f.x, f.y, f.r + 4, outline);
    p.fillRoundRect(40, 100, 230, 28, 14, outline);
    for (const Puff& f : shapes[which]) p.fillCircle(f.x, f.y, f.r, body);
    p.fillRoundRect(44, 100, 222, 24, 12, body);
    p.shadeBottom(0, 70, 300, 60, 0.f);
    // The undersides are laid over all puffs before any highlight, so the shade of one puff cannot
    // cover the highlight of its neighbour.
    for (const Puff& f : shapes[which])
        p.fillEllipse(f.x + f.r * 0.1f, f.y + f.r * 0.45f, f.r * 0.85f, f.r * 0.45f, withAlpha(under, 0.8f));
    p.fillRoundRect(44, 108, 222, 16, 8, under);
    for (const Puff& f : shapes[which])
        p.fillCircle(f.x - f.r * 0.3f, f.y - f.r * 0.35f, f.r * 0.35f, withAlpha(kWhite, 0.7f));
    return tex;
}

TexturePtr makeLabelPlate() {
    TexturePtr tex = makeTexture(kLabelPlateSize.w, kLabelPlateSize.h);
    Painter p(*tex);
    const Color plate = Color::rgb8(52, 60, 96);
    // Shadow, then a pointer towards the building on the left, then the plate.
    p.fillRoundRect(20, 10, 194, 66, 22, withAlpha(kInk, 0.3f));
    p.polygon({{4, 38}, {30, 18}, {30, 58}}, plate, kInk, 4);
    p.roundRect(20, 6, 194, 64, 22, plate, kInk, 4);
    // The pointer and the plate each have their own ink outline, which leaves a line where they
    // meet. This smaller triangle without an outline reaches from x = 9 to 32, across the plate's
    // left border at 20, and joins the two into one shape.
    p.fillPolygon({{9, 38}, {32, 21}, {32, 55}}, plate);
    strokeRoundRect(p, 27, 12, 180, 52, 17, 2.5f, Color::rgb8(150, 140, 150));
    p.verticalGradient(28, 13, 178, 22, withAlpha(kWhite, 0.22f), withAlpha(kWhite, 0.f), 16);
    return tex;
}

}  // namespace

// Fills the pictures of a with placeholders and adds their recipes to plan; no drawing happens
// here. Both hold the same textures, so the pictures in a gain their pixels once the plan is
// drawn. No recipe asks for the font.
void planCityArt(CityArt& a, ArtPlan& plan) {
    const std::string city = "city.";
    for (int s = 0; s < CityArt::kStyles; ++s) {
        const std::string style = std::to_string(s);
        // The style number is captured by value because the function runs long after this loop has
        // ended.
        a.facades[size_t(s)] = plan.add(city + "facade." + style, {W, H}, [s] { return makeFacade(s); });
        a.textureEnds[size_t(s)] = float(CityArt::kTextureEnds);
        // The variants share the roof's base.
        const std::vector<TexturePtr> roofs =
            plan.addGroup(city + "roof." + style,
                          std::vector<PictureSize>(CityArt::kRoofVariants, PictureSize{W, kRoofH}), [s] {
                              // The base is painted once per group and stamped over each variant,
                              // then dropped. The group returns its pictures in variant order,
                              // which is the order they are copied in below.
                              const TexturePtr base = makeRoofBase(s);
                              std::vector<TexturePtr> out;
                              for (int v = 0; v < CityArt::kRoofVariants; ++v)
                                  out.push_back(makeRoof(s, v, *base));
                              return out;
                          });
        std::copy(roofs.begin(), roofs.end(), a.roofVariants[size_t(s)].begin());
        // The default roof is the same texture as variant 0, not a copy, so both are filled by one
        // drawing.
        a.roofs[size_t(s)] = a.roofVariants[size_t(s)][0];
    }
    a.street = plan.add(city + "street", kStreetSize, makeStreet);
    a.earth = plan.add(city + "earth", kEarthSize, makeEarth);
    a.lotPlaceholder = plan.add(city + "lotPlaceholder", kLotSize, makeLotPlaceholder);
    a.forest = plan.add(city + "forest", kForestSize, makeForest);
    a.cityLimit = plan.add(city + "cityLimit", kCityLimitSize, makeCityLimit);
    a.sky = plan.add(city + "sky", kSkySize, makeSky);
    // Three clouds, one for each shape in makeCloud.
    for (int c = 0; c < 3; ++c)
        a.clouds[size_t(c)] =
            plan.add(city + "cloud." + std::to_string(c), kCloudSize, [c] { return makeCloud(c); });
    a.labelPlate = plan.add(city + "labelPlate", kLabelPlateSize, makeLabelPlate);
}

// Plans and draws in one go on the calling thread. The plan is gone afterwards, but the textures
// live on through the pointers in the result. A picture that failed the plan's size check would be
// returned without pixels, with only a log line to tell.
CityArt makeCityArt() {
    CityArt a;
    ArtPlan plan;
    planCityArt(a, plan);
    plan.drawAll();
    return a;
}

}  // namespace art
