/*
 * Paints the small pictures of the run's effects. Each make function creates its own texture,
 * paints it back to front with a Painter in pixels from the top left corner, and keeps no state
 * between calls. planEffectsArt registers these functions with their sizes and stores the
 * placeholders; makeEffectsArt does the same and then has the plan draw them at once. The two
 * random pictures start from fixed seeds, so that a repeated draw gives the same result, as a
 * recipe must.
 */
#include "content/art/effects_art.h"

#include <cmath>

#include "content/art/painter.h"
#include "content/art/palette.h"
#include "content/seeded_random.h"

namespace art {

namespace {

using namespace palette;
using eng::Vec2;

constexpr float kStroke = 4.f;

TexturePtr makePointer() {
    TexturePtr t = makeTexture(96, 120);
    Painter p(*t);
    // A shaft and a head, pointing down, with the game's ink outline and a soft shadow.
    std::vector<Vec2> arrow = {{30, 8}, {66, 8}, {66, 58}, {88, 58}, {48, 110}, {8, 58}, {30, 58}};
    // Darkens a strip of about 4 px on the right and 5 px at the bottom, and lightens one of 3 px
    // at the left and top.
    p.setShading({4, 5}, 0.82f, {3, 3}, 1.18f);
    p.polygon(arrow, kSafetyYellow, kInk, kStroke);
    // The tone stays set until cleared and would put its strips on the white highlight too.
    p.clearShading();
    p.fillRoundRect(38, 16, 10, 34, 5, withAlpha(kWhite, 0.55f));
    // Last, because the shadow is made from the pixels painted so far and goes behind them.
    p.dropShadow(0, 4, 3, withAlpha(kInk, 0.35f));
    return t;
}

TexturePtr makeSpark() {
    TexturePtr t = makeTexture(32, 10);
    Painter p(*t);
    p.fillEllipse(16, 5, 15, 4, withAlpha(kSafetyYellow, 0.9f));
    p.fillEllipse(16, 5, 10, 2.2f, kWhite);
    return t;
}

TexturePtr makeDust() {
    TexturePtr t = makeTexture(96, 96);
    Painter p(*t);
    // Three overlapping soft blobs make a cartoon puff.
    const Color body = hex(0xe9dccb), shadeC = hex(0xc9b8a2);
    p.radialGlow(48, 52, 44, withAlpha(body, 0.95f), withAlpha(body, 0));
    p.fillCircle(34, 54, 20, withAlpha(body, 0.9f));
    p.fillCircle(60, 50, 24, withAlpha(body, 0.9f));
    p.fillCircle(48, 36, 18, withAlpha(body, 0.9f));
    p.fillEllipse(50, 66, 26, 8, withAlpha(shadeC, 0.55f));
    return t;
}

TexturePtr makeToolBelt() {
    TexturePtr t = makeTexture(44, 60);
    Painter p(*t);
    // The buckle ring at the top, then a spanner and a hammer hanging from it.
    p.ring(22, 6, 4, 3, kBrass);
    p.capsule(16, 10, 12, 48, 3, kSteel, kInk, 2);
    p.circle(11, 50, 6, kSteel, kInk, 2);
    p.fillCircle(11, 52, 2.5f, withAlpha(kInk, 0.9f));
    p.capsule(27, 10, 30, 44, 3.2f, kLeather, kInk, 2);
    p.roundRect(20, 42, 20, 10, 2, kSteelDark, kInk, 2);
    return t;
}

TexturePtr makeStars() {
    TexturePtr t = makeTexture(512, 512);
    Painter p(*t);
    content::SeededRandom rng(4242);
    for (int i = 0; i < 170; ++i) {
        // A margin of 4 px keeps the disc, at most 2.8 px in radius, from being cut at the tile's
        // edge.
        const float x = rng.range(4, 508), y = rng.range(4, 508);
        const float r = rng.chance(0.12f) ? rng.range(1.8f, 2.8f) : rng.range(0.7f, 1.5f);
        p.radialGlow(x, y, r * 3.f, withAlpha(kWhite, 0.35f), withAlpha(kWhite, 0));
        p.fillCircle(x, y, r, withAlpha(rng.chance(0.2f) ? kPaleGold : kWhite, rng.range(0.7f, 1.f)));
    }
    return t;
}

TexturePtr makePip() {
    TexturePtr t = makeTexture(40, 40);
    Painter p(*t);
    p.circle(20, 20, 15, kWhite, withAlpha(kInk, 0.8f), 3.5f);
    return t;
}

TexturePtr makeNightCity() {
    TexturePtr t = makeTexture(1024, 300);
    Painter p(*t);
    content::SeededRandom rng(909);
    const Color body = hex(0x1c2450), edge = hex(0x2c3872);
    float x = 0;
    // A block is at least 50 px wide, so the loop ends after 21 at the latest; the last one may be
    // clipped at the right edge.
    while (x < 1024) {
        const float w = rng.range(50, 110), h = rng.range(90, 260);
        const float x0 = x, top = 300 - h;
        p.fillRect(x0, top, w, h, body);
        p.fillRect(x0, top, w, 4, edge);
        // Lit windows, warm, in a grid; some dark.
        for (float wy = top + 14; wy < 290; wy += 22)
            for (float wx = x0 + 8; wx + 8 < x0 + w; wx += 16)
                if (rng.chance(0.42f))
                    p.fillRect(wx, wy, 7, 10, withAlpha(rng.chance(0.7f) ? kLitTop : kLitBottom, 0.9f));
        x += w + rng.range(0, 8);
    }
    // Closes the gaps of up to 8 px between blocks, so the bottom 12 rows are opaque.
    p.fillRect(0, 288, 1024, 12, body);
    return t;
}

}  // namespace

// The sizes here must equal those in the make functions, since sprites can be made of the
// placeholders before anything is drawn.
void planEffectsArt(EffectsArt& a, ArtPlan& plan) {
    a.pointer = plan.add("effects.pointer", {96, 120}, makePointer);
    a.spark = plan.add("effects.spark", {32, 10}, makeSpark);
    a.dust = plan.add("effects.dust", {96, 96}, makeDust);
    a.toolBelt = plan.add("effects.toolBelt", {44, 60}, makeToolBelt);
    a.stars = plan.add("effects.stars", {512, 512}, makeStars);
    a.pip = plan.add("effects.pip", {40, 40}, makePip);
    a.nightCity = plan.add("effects.nightCity", {1024, 300}, makeNightCity);
}

EffectsArt makeEffectsArt() {
    EffectsArt a;
    ArtPlan plan;
    planEffectsArt(a, plan);
    plan.drawAll();
    return a;
}

}  // namespace art
