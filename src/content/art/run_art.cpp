/*
 * Draws the pictures of the run in code: girder rows, the hero with his items, planes and
 * zeppelins, skies, clouds, far city, ground, title and height scale. planRunArt registers each
 * picture with an ArtPlan under a name, a size and a closure, and stores the textures it gets back
 * in a RunArt; makeRunArt then has the plan run its drawings. Each drawing function makes its own
 * texture and paints it from back to front, so the order of the calls inside it decides what
 * covers what. The hero and his items share one set of frame coordinates, which is why an item's
 * sprite has the size of a hero frame. Noise and random numbers start from seeds fixed in the
 * code, and pictures that tile sideways repeat their contents over the texture's width.
 */
#include "content/art/run_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/art/painter.h"
#include "content/art/palette.h"
#include "content/seeded_random.h"
#include "platform/font.h"

namespace art {

using eng::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

using namespace palette;
using content::SeededRandom;

constexpr float kStroke = 3.f;  // outline width (px) of the hero, his items and the sky traffic

// Sizes of the pictures that RunArt does not name.
constexpr PictureSize kPlaneSize{360, 140}, kZeppelinSize{520, 180}, kSkySize{8, 512}, kCloudSize{300, 140};
// The far city and the ground tile sideways, and parts of their drawing assume the width: the
// ground's fence has posts every 256 px and a mesh every 16 px, both of which divide 1024.
constexpr PictureSize kFarCitySize{1024, 300}, kGroundSize{1024, 256}, kGroundBaseSize{640, 200};
// The meter and its marks write the height 1024 as a literal in their drawing code, so a new
// height has to be changed there too.
constexpr PictureSize kLogoSize{900, 420}, kMeterSize{96, 1024};
constexpr PictureSize kFrameSize{RunArt::kFrameWidth, RunArt::kFrameHeight},
    kIconSize{RunArt::kIconSize, RunArt::kIconSize};

// One row of value noise over a texture `width` pixels wide that repeats across it:
// `cellsAcross` lattice cells over the width and cells of `cellH` pixels vertically.
void tiledNoiseRow(int width, int y, int cellsAcross, float cellH, uint32_t seed, std::vector<float>& out) {
    // The caller passes the same vector for row after row, so after the first row this no longer
    // allocates. It also gives noiseRow the room it needs, one float per pixel.
    out.resize(size_t(width));
    // Lattice units per pixel. With a width of 1024 and 26 cells this is about 0.0254, so one cell
    // is some 39 px wide and the whole row spans exactly 26 cells.
    const float step = float(cellsAcross) / float(width);
    // Samples lie at pixel centres: the first half a step after 0, the last half a step before
    // cellsAcross. With the lattice wrapping at cellsAcross, the gap over the texture's edge is
    // one ordinary step, and no seam shows.
    Painter::noiseRow(0.5f * step, float(y) / cellH, step, width, seed, out.data(), cellsAcross);
}

// Builds a domed head from four discs, each over the last: a shadow shifted down and right, the
// base, a darker disc towards the lower right, and a glint at the upper left. The glint stays on
// the head, since its centre is about 0.46 r out and its radius 0.38 r, together 0.84 r.
void rivet(Painter& p, float x, float y, float r, Color base) {
    p.fillCircle(x + 0.8f, y + 1.2f, r + 0.6f, withAlpha(kInk, 0.55f));
    p.fillCircle(x, y, r, base);
    p.fillCircle(x + r * 0.25f, y + r * 0.25f, r * 0.7f, shade(base, 0.85f));
    p.fillCircle(x - r * 0.3f, y - r * 0.35f, r * 0.38f, shade(base, 1.45f));
}

void hexBolt(Painter& p, float x, float y, float r, Color base) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 6; ++i) {
        // Corners start at 30 degrees and go on in steps of 60, so one points straight down and
        // one straight up, and the bolt has upright sides on the left and right.
        float a = kPi / 6 + float(i) * kPi / 3;
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    // The shadow reuses the bolt's own points under a shifted transform. The restore has to come
    // before the bolt is drawn, or the bolt would move along with its shadow and cover it.
    p.save();
    p.translate(1, 1.5f);
    p.fillPolygon(pts, withAlpha(kInk, 0.5f));
    p.restore();
    p.polygon(pts, base, kInk, 1.4f);
    p.fillCircle(x, y, r * 0.45f, shade(base, 0.8f));
    p.fillCircle(x - r * 0.2f, y - r * 0.25f, r * 0.22f, shade(base, 1.5f));
}

// ---------------------------------------------------------------- beam rows

enum class Girder { Steel, Hazard, Primer };

// Paints one girder row from back to front: web, hazard band or holes, stiffener plates, flanges,
// then dirt or rust written straight into the pixels. The weathering must come last because it
// mixes with the colours already there. Steel and Hazard share the base colours; Primer swaps all
// three.
TexturePtr makeBlock(Girder kind) {
    const int W = RunArt::kBlockWidth, H = RunArt::kBlockHeight, P = RunArt::kBlockPeriod;
    auto tex = makeTexture(W, H);
    Painter p(*tex);
    Color base = kSteel, light = kSteelLight, dark = kSteelDark;
    if (kind == Girder::Primer) {
        base = kPrimer;
        light = kPrimerLight;
        dark = kPrimerDark;
    }
    // The web is what lies between two 14 px flanges. The flanges are drawn later and hide
    // whatever slips a little over these two limits.
    const float flange = 14, webTop = flange, webBot = H - flange;
    // Web: darker, lit from above.
    p.verticalGradient(0, webTop, W, webBot - webTop, shade(base, 0.78f), shade(base, 0.62f));
    // Shadow cast by the top flange onto the web.
    p.verticalGradient(0, webTop, W, 7, withAlpha(kInk, 0.45f), withAlpha(kInk, 0.f));

    if (kind == Girder::Hazard) {
        const float y0 = 24, y1 = webBot - 10;
        p.setClip(0, y0, W, y1 - y0);
        p.fillRect(0, y0, W, y1 - y0, kHazardBlack);
        // The stripes lean to the right, so they must start left of the texture to fill its upper
        // left corner. Starting at k = -2 (x = -70) is enough for a band up to 87.5 px tall; in a
        // taller one the stripe at -105 would reach into the picture as well.
        for (int k = -2; k < W / 35 + 2; ++k) {
            float x = float(k) * 35.f;
            // A parallelogram whose top edge is shifted right by the band's own height, which
            // gives 45 degrees whatever the height. Yellow takes 17.5 px of each 35 px step and
            // the black underneath shows in the other half.
            p.fillPolygon({{x, y1}, {x + 17.5f, y1}, {x + 17.5f + (y1 - y0), y0}, {x + (y1 - y0), y0}},
                          kSafetyYellow);
        }
        p.verticalGradient(0, y0, W, 6, withAlpha(kWhite, 0.25f), withAlpha(kWhite, 0.f));
        p.verticalGradient(0, y1 - 8, W, 8, withAlpha(kInk, 0.f), withAlpha(kInk, 0.35f));
        // The two ink lines that follow straddle the band's edges, the upper one from y0 - 2 to y0
        // + 0.5, so with the clip still on their outer parts would be lost.
        p.clearClip();
        p.fillRect(0, y0 - 2, W, 2.5f, kInk);
        p.fillRect(0, y1 - 0.5f, W, 2.5f, kInk);
    }

    // The loop includes k = W / P on purpose. When W is a multiple of P, the first plate is
    // centred on x = 0 and the last on x = W; each loses its outer half, and the two halves meet
    // when rows are set side by side. The hole that belongs to the last k falls beyond the right
    // edge.
    for (int k = 0; k <= W / P; ++k) {
        const float x0 = float(k * P);
        if (kind != Girder::Hazard) {
            // Lightening hole between the stiffeners: a deep oval with a lit lower lip.
            float hx = x0 + P * 0.5f + 0.f, hy = (webTop + webBot) / 2 + 1;
            // Three layers make the depth: an inked dark oval, a still darker one 3 px lower that
            // leaves a paler rim above it, and a thin light strip near the bottom for the lip.
            p.ellipse(hx, hy, 17, 13, shade(base, 0.32f), shade(base, 0.45f), 2.5f);
            p.fillEllipse(hx, hy + 3, 13, 8, shade(base, 0.22f));
            p.fillEllipse(hx, hy + 10.5f, 10, 2, withAlpha(light, 0.5f));
        }
        // Stiffener plate with bolts, at the period's start.
        float sx = x0 - 7;
        // The plate is 14 px wide and centred on x0. It starts 1 px above the web and ends 1 px
        // below it, so that the flanges painted afterwards cover its ends and no gap opens between
        // them.
        p.roundRect(sx, webTop - 1, 14, webBot - webTop + 2, 2, shade(base, 0.95f), kInk, 2);
        p.fillRect(sx + 2, webTop + 1, 3, webBot - webTop - 2, withAlpha(light, 0.55f));
        p.fillRect(sx + 10, webTop + 1, 2, webBot - webTop - 2, withAlpha(dark, 0.8f));
        hexBolt(p, x0, webTop + 10, 4, shade(base, 1.05f));
        hexBolt(p, x0, webBot - 10, 4, shade(base, 1.05f));
    }

    // Flanges.
    auto flangeBand = [&](float y, bool top) {
        // Both flanges share this band, and `top` picks the edge that gets the ink line: the lower
        // edge for the top flange, the upper edge for the bottom one, in both cases the side that
        // meets the web.
        p.verticalGradient(0, y, W, flange, shade(light, 1.02f), shade(base, 0.9f));
        p.fillRect(0, y, W, 2, withAlpha(kWhite, 0.55f));
        if (top)
            p.fillRect(0, y + flange - 2.5f, W, 2.5f, kInk);
        else
            p.fillRect(0, y, W, 2.5f, kInk), p.fillRect(0, y + 2.5f, W, 1.5f, withAlpha(kWhite, 0.5f));
        // Four rivets per period, at 1/8, 3/8, 5/8 and 7/8 of P, which keeps them off the
        // stiffener lines at multiples of P. The last one before the edge and the first one after
        // it are again P / 4 apart, so the rhythm carries on into the next tile. The extra one in
        // the count lies past the right edge.
        for (int i = 0; i < W / P * 4 + 1; ++i) {
            float rx = float(P) / 8.f + float(i) * float(P) / 4.f;
            rivet(p, rx, y + flange / 2 + (top ? -0.5f : 1.f), 3.2f, shade(base, 1.08f));
        }
    };
    flangeBand(0, true);
    flangeBand(webBot, false);
    // A dark seam at the very bottom separates stacked rows.
    p.fillRect(0, H - 2.5f, W, 2.5f, kInk);

    if (kind == Girder::Primer) {
        // Weathering: rust blotches, worn edges showing bare steel, streaks.
        Texture& t = *tex;
        std::vector<float> n1, n2, n3;
        for (int y = 0; y < H; ++y) {
            tiledNoiseRow(W, y, 24, 9.f, 41, n1);
            tiledNoiseRow(W, y, 80, 4.f, 42, n2);
            // Two bands of three rows can wear down to bare steel: rows 2 to 4 of the top flange
            // and rows 4 to 6 of the bottom one.
            const bool edge = (y >= 2 && y < 5) || (y >= webBot + 4 && y < webBot + 7);
            if (edge) tiledNoiseRow(W, y, 112, 3.f, 43, n3);
            for (int x = 0; x < W; ++x) {
                float n = n1[size_t(x)] * 0.6f + n2[size_t(x)] * 0.4f;
                // The test of `edge` must stand first. n3 is filled on the edge rows alone, so on
                // row 0 it is still empty and later it holds the values of an older row.
                bool worn = edge && n3[size_t(x)] > 0.6f;
                // Clean pixels are skipped before they are unpacked, which saves the conversion
                // there and leaves their bits exactly as they were.
                if (n <= 0.66f && !worn) continue;
                Color c = unpack(t.at(x, y));
                // Rust fades in from nothing at the threshold: n = 0.76 gives 0.1 * 6 * 0.7 = 0.42
                // of kRust, and from about n = 0.83 on it stays at 0.7, so some of the paint still
                // shows through.
                if (n > 0.66f) c = mix(c, kRust, std::min(1.f, (n - 0.66f) * 6.f) * 0.7f);
                // Comes after the rust, so that where both apply the bare steel lies on top.
                if (worn) c = mix(c, kSteelLight, 0.7f);
                t.at(x, y) = pack(c);
            }
        }
        p.grain(0.06f, 44, 2.f);
    } else {
        // Fine brushed grain and a few soft dirt patches.
        p.grain(0.05f, kind == Girder::Steel ? 11 : 12, 2.5f);
        Texture& t = *tex;
        std::vector<float> n1;
        for (int y = 0; y < H; ++y) {
            tiledNoiseRow(W, y, 18, 11.f, 13, n1);
            for (int x = 0; x < W; ++x) {
                float n = n1[size_t(x)];
                // The share of grime grows from 0 at the threshold, 0.12 at n = 0.8 and 0.36 at n
                // = 1, so the patches have no hard rim.
                if (n > 0.7f) t.at(x, y) = pack(mix(unpack(t.at(x, y)), kGrime, (n - 0.7f) * 1.2f));
            }
        }
    }
    return tex;
}

// ---------------------------------------------------------------- the hero

enum class Kind { Worker, Engineer, Zombie, Ninja, Robot, Super };

// The colours and foot measures that tell one skin from another; the joints are the same for all
// of them. lookOf fills it by position, so a field that is added or moved here changes the meaning
// of each of its lists. Some colours do double duty: `hair` is also the ninja's hood and the metal
// of the robot's arms, and `skin` is the robot's helmet and hands.
struct Look {
    Kind kind;
    Color skin;
    Color hair;
    Color shirt;   // sleeves and torso
    Color accent;  // vest, overalls, suit details
    Color pants;
    Color shoe;
    Color sole;
    int footY;    // pixels from the frame's bottom to the soles
    float soleH;  // sole + shoe height above the soles, to the ankle
};

// A number without a case of its own gives the worker, who is also look 0. The last two numbers
// place the feet: the worker's 7 and 10 put his soles 7 px and his ankles 17 px above the frame's
// bottom, while the robot's 3 and 16 leave 19 px below his ankles for boot and jet.
Look lookOf(int skin) {
    switch (skin) {
        case 1:
            return {Kind::Engineer, hex(0xe9b48c), hex(0xc0532a), kLinen, hex(0x23a095),
                    hex(0x23a095),  hex(0xe2493b), hex(0xf6f4ee), 10,     11};
        case 2:
            return {Kind::Zombie,
                    kZombieGreen,
                    hex(0x3e4a2e),
                    hex(0x7f93a8),
                    hex(0xd98c4c),
                    hex(0x6e5b46),
                    hex(0x7b5a3a),
                    kDeepBrown,
                    6,
                    9};
        case 3:
            return {Kind::Ninja,
                    hex(0xf0c09a),
                    hex(0x2b2f45),
                    hex(0x2f3450),
                    hex(0xd83c3c),
                    hex(0x2f3450),
                    hex(0x262a3e),
                    hex(0x1c1f2e),
                    8,
                    9};
        case 4:
            return {Kind::Robot,
                    hex(0xc9d3de),
                    hex(0x8b97a6),
                    hex(0xe9eef3),
                    kBrightBlue,
                    hex(0x9aa6b4),
                    hex(0x5d6b7c),
                    hex(0x3a4656),
                    3,
                    16};
        case 5:
            return {Kind::Super,
                    hex(0xf3c39d),
                    hex(0x2a2540),
                    hex(0x3a63d6),
                    kSignalRed,
                    hex(0x3a63d6),
                    kSignalRed,
                    hex(0x9a2620),
                    11,
                    11};
        default:
            return {Kind::Worker,  kSkinPeach, kHairBrown, kWorkBlue, hex(0xff7d1e),
                    hex(0x36598f), kLeather,   kDeepBrown, 7,         10};
    }
}

// The rig: fixed joints shared by every skin (frame pixels).
constexpr Vec2 kHeadC{62, 66};
// With the centre at y = 66 the skull reaches from y = 44 to y = 88. Hats hang from
// RunArt::kHeadTop instead, so moving or resizing the head means matching that point as well.
constexpr float kHeadR = 22;
// He faces left, so the Front joint of a pair is the one with the smaller x. Back limbs are drawn
// earlier and in darker colours than front ones.
constexpr Vec2 kEyeFront{46, 64}, kEyeBack{58, 64};
constexpr Vec2 kShoulderFront{55, 98}, kShoulderBack{73, 97};
constexpr Vec2 kElbowFront{47, 114};
// The near fist is drawn here, while drawDrill hangs the drill from RunArt::kHand. The two points
// have to move together, or the fist no longer sits at the drill.
constexpr Vec2 kHand{36, 116};
constexpr Vec2 kHipFront{59, 132}, kHipBack{70, 132};
constexpr float kLimbR = 6.5f;

// Finds the knee from the hip, the ankle and the two bone lengths, a for the thigh and b for the
// shin. The law of cosines gives the angle at the hip between the thigh and the straight line to
// the foot. With a = b = 15.5 and a foot 20 px straight below, its cosine is 20 / 31 = 0.645, so
// the knee lies 10 px down and 11.8 px to the side.
Vec2 kneeFor(Vec2 hip, Vec2 foot, float a, float b) {
    float dx = foot.x - hip.x, dy = foot.y - hip.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // The lower limit prevents a division by zero when hip and foot coincide. The upper one keeps
    // the triangle possible: a foot out of reach gives an almost straight leg. The clamp itself
    // needs a + b to be more than 1.01.
    d = std::clamp(d, 1.f, a + b - 0.01f);
    float ux = dx / d, uy = dy / d;
    // Rounding or a very short distance can push the quotient outside -1 to 1, and the square root
    // on the next line would then return NaN.
    float ca = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.f, 1.f);
    float sa = std::sqrt(1 - ca * ca);
    // Two solutions; the knee bends forward (-x).
    Vec2 k1{hip.x + a * (ux * ca - uy * sa), hip.y + a * (uy * ca + ux * sa)};
    Vec2 k2{hip.x + a * (ux * ca + uy * sa), hip.y + a * (uy * ca - ux * sa)};
    // He faces left, so the solution with the smaller x is the knee that bends forward.
    return k1.x < k2.x ? k1 : k2;
}

// Draws in coordinates local to the ankle: the toe points to -x and y grows towards the ground.
// Except for the robot's jet, the lowest edge of each kind lies at y = h + 1, so a new shoe should
// end there too if it is to stand level with the others.
void drawShoe(Painter& p, const Look& L, Vec2 ankle, float tilt, bool back) {
    Color shoe = back ? shade(L.shoe, 0.82f) : L.shoe;
    Color sole = back ? shade(L.sole, 0.85f) : L.sole;
    p.save();
    p.translate(ankle.x, ankle.y);
    // Turning happens around the ankle. Rotation is clockwise on screen and the toe is on the
    // left, so a positive tilt raises the toe and a negative one raises the heel.
    p.rotate(tilt);
    const float h = L.soleH;
    switch (L.kind) {
        case Kind::Robot: {
            // Hover boot: a chunky boot with a glowing jet under it.
            p.roundRect(-12, -4, 20, h - 4, 4, shoe, kInk, kStroke);
            p.fillRect(-9, h - 8, 14, 3, kIceBlue);
            p.fillPolygon({{-9, h - 5}, {5, h - 5}, {2, h + 2}, {-6, h + 2}},
                          withAlpha(hex(0x5fd8ff), 0.75f));
            p.fillEllipse(-2, h + 1, 9, 2.6f, withAlpha(hex(0x7fe3ff), 0.95f));
            p.fillEllipse(-2, h - 3, 5, 2.2f, hex(0xe8fbff));
            break;
        }
        case Kind::Engineer: {
            p.roundRect(-13, -5, 20, h + 1, 6, shoe, kInk, kStroke);
            p.roundRect(-14, h - 5, 22, 6, 3, sole, kInk, 2.5f);
            p.line(-8, -1, -3, -1, 2, withAlpha(kWhite, 0.9f));
            p.line(-8, 2.5f, -3, 2.5f, 2, withAlpha(kWhite, 0.9f));
            break;
        }
        case Kind::Zombie: {
            p.roundRect(-13, -4, 19, h + 1, 5, shoe, kInk, kStroke);
            p.roundRect(-14, h - 4, 21, 5, 2, sole, kInk, 2);
            if (!back) p.fillCircle(-11, 1, 3.4f, L.skin);  // a toe through the hole
            break;
        }
        case Kind::Super: {
            p.roundRect(-12, -9, 18, h + 6, 5, shoe, kInk, kStroke);
            p.roundRect(-13, h - 4, 20, 5, 2, sole, kInk, 2);
            p.fillRect(-9, -7, 12, 2.5f, withAlpha(kWhite, 0.3f));
            break;
        }
        case Kind::Ninja: {
            p.roundRect(-12, -4, 18, h + 5, 5, shoe, kInk, kStroke);
            p.line(-6, -2, -6, h - 1, 1.5f, withAlpha(kInk, 0.8f));  // split toe
            break;
        }
        default: {
            // Work boot with a steel toe cap and a thick tread.
            p.roundRect(-13, -6, 21, h + 2, 6, shoe, kInk, kStroke);
            p.fillEllipse(-8, 0, 5, 3.5f, withAlpha(kSteelLight, back ? 0.4f : 0.6f));
            p.roundRect(-14, h - 5, 23, 6, 2, sole, kInk, 2);
            p.line(-3, -3, 4, -3, 1.5f, withAlpha(hex(0xe9c27a), 0.9f));
            break;
        }
    }
    p.restore();
}

void drawLeg(Painter& p, const Look& L, Vec2 hip, Vec2 ankle, float tilt, bool back) {
    // Supporting legs stand almost straight; a lifted leg bends at the knee.
    float reach = std::sqrt((ankle.x - hip.x) * (ankle.x - hip.x) + (ankle.y - hip.y) * (ankle.y - hip.y));
    // A standing ankle lies exactly soleH above the soles' line, and anything more than 1 px
    // higher counts as lifted. The 8 px lift of the passing poses is well past that margin, and
    // rounding of a planted foot stays well inside it.
    bool lifted = ankle.y < float(RunArt::kFrameHeight - L.footY) - L.soleH - 1;
    // A standing leg gets bones just long enough for the distance, so it neither over-stretches
    // nor buckles as the stride changes. For a reach of 30 px each bone is 15.6 px and the knee
    // comes forward by about 4.3 px. A lifted leg has fixed bones of 15.5 px, so the nearer the
    // foot comes to the hip, the further the knee sticks out.
    float a = lifted ? 15.5f : reach * 0.5f + 0.6f, b = a;
    Vec2 knee = kneeFor(hip, ankle, a, b);
    Color pants = back ? shade(L.pants, 0.8f) : L.pants;
    if (L.kind == Kind::Robot) {
        p.capsule(hip.x, hip.y, knee.x, knee.y, 4.5f, shade(pants, 1.05f), kInk, kStroke);
        p.capsule(knee.x, knee.y, ankle.x, ankle.y, 4.5f, pants, kInk, kStroke);
        p.circle(knee.x, knee.y, 5.5f, shade(L.accent, back ? 0.8f : 1.f), kInk, 2.5f);
    } else {
        p.capsule(hip.x, hip.y, knee.x, knee.y, kLimbR, pants, kInk, kStroke);
        p.capsule(knee.x, knee.y, ankle.x, ankle.y, kLimbR - 0.5f, pants, kInk, kStroke);
        // Cover the inner outline at the knee so the leg reads as one piece.
        p.fillCircle(knee.x, knee.y, kLimbR - kStroke, pants);
        if (L.kind == Kind::Zombie && !back) {
            p.fillCircle(knee.x - 1, knee.y + 2, 3, hex(0x4a3b2c));  // torn knee
            p.fillCircle(knee.x - 1, knee.y + 2, 1.8f, L.skin);
        }
    }
    // The shoe goes over the end of the shin and starts 2 px higher, so it overlaps the trouser
    // leg. Together with soles that end at h + 1 this puts an untilted shoe's lower edge 1 px
    // above the ground line.
    drawShoe(p, L, {ankle.x, ankle.y - 2}, tilt, back);
}

// Draws the forearm, then the sleeve over its upper end, then the hand or glove over the wrist, so
// each joint is hidden by the next piece. The robot has open joints instead: both rods first, then
// a disc on the elbow and one for the hand. Kinds with their own hands return early; the others
// get a bare one at the end.
void drawArm(Painter& p, const Look& L, Vec2 shoulder, Vec2 elbow, Vec2 hand, bool back) {
    Color sleeve = back ? shade(L.shirt, 0.8f) : L.shirt;
    Color skin = back ? shade(L.skin, 0.85f) : L.skin;
    Color fore = skin;
    // These two wear long sleeves, so the forearm takes the sleeve's colour.
    if (L.kind == Kind::Ninja || L.kind == Kind::Super) fore = sleeve;
    if (L.kind == Kind::Robot) {
        p.capsule(shoulder.x, shoulder.y, elbow.x, elbow.y, 4.5f, back ? shade(L.hair, 0.85f) : L.hair, kInk,
                  kStroke);
        p.capsule(elbow.x, elbow.y, hand.x, hand.y, 4.5f, back ? shade(L.hair, 0.85f) : L.hair, kInk,
                  kStroke);
        p.circle(elbow.x, elbow.y, 5, shade(L.accent, back ? 0.8f : 1.f), kInk, 2.5f);
        p.circle(hand.x, hand.y, 7, back ? shade(L.skin, 0.85f) : L.skin, kInk, kStroke);
        return;
    }
    p.capsule(elbow.x, elbow.y, hand.x, hand.y, 5.5f, fore, kInk, kStroke);
    p.capsule(shoulder.x, shoulder.y, elbow.x, elbow.y, 6.5f, sleeve, kInk, kStroke);
    // The cuff starts 45 % of the way down the forearm. For the near arm, from elbow (47, 114) to
    // hand (36, 116), that is about (42, 115). It is slightly thicker than the forearm, 6 against
    // 5.5, and so covers it.
    if (L.kind == Kind::Super) {
        // Gloves.
        p.capsule(elbow.x + (hand.x - elbow.x) * 0.45f, elbow.y + (hand.y - elbow.y) * 0.45f, hand.x, hand.y,
                  6, back ? shade(L.accent, 0.8f) : L.accent, kInk, kStroke);
        p.circle(hand.x, hand.y, 7, back ? shade(L.accent, 0.8f) : L.accent, kInk, kStroke);
        return;
    }
    if (L.kind == Kind::Worker) {
        // Work glove.
        Color glove = back ? shade(hex(0xe9b64a), 0.8f) : hex(0xe9b64a);
        p.circle(hand.x, hand.y, 7.5f, glove, kInk, kStroke);
        p.fillRect(hand.x - 3, hand.y - 5, 7, 2, withAlpha(kWhite, 0.35f));
        return;
    }
    if (L.kind == Kind::Ninja) {
        p.circle(hand.x, hand.y, 7, back ? shade(L.skin, 0.85f) : L.skin, kInk, kStroke);
        p.line(hand.x + 4, hand.y - 5, hand.x + 6, hand.y + 4, 3.5f, hex(0xd6d0c4));  // wrap
        return;
    }
    p.circle(hand.x, hand.y, 7, skin, kInk, kStroke);
}

// Iris, pupil and glint are all shifted to the left, so that he looks where he walks. The iris
// reaches 0.25 r + 0.55 r = 0.8 r to the left and so stays inside the white, whose half width is
// 0.85 r.
void drawEye(Painter& p, Vec2 c, float r, Color iris, bool lid) {
    p.ellipse(c.x, c.y, r * 0.85f, r, kWhite, kInk, 2.2f);
    p.fillCircle(c.x - r * 0.25f, c.y + r * 0.1f, r * 0.55f, iris);
    p.fillCircle(c.x - r * 0.28f, c.y + r * 0.12f, r * 0.32f, kInk);
    p.fillCircle(c.x - r * 0.45f, c.y - r * 0.15f, r * 0.18f, kWhite);
    if (lid) p.fillEllipse(c.x, c.y - r * 0.7f, r * 0.9f, r * 0.45f, withAlpha(kInk, 0.25f));
}

// Works outwards from the bare head: ear, skull, hair or hood, eyes, mask and brows, nose, mouth.
// The robot and the ninja return early because the visor or the hood replaces the hair, nose and
// mouth. The shading is on for the large round shapes and cleared before the features, which
// should stay flat.
void drawHead(Painter& p, const Look& L) {
    const Vec2 c = kHeadC;
    const float r = kHeadR;
    p.setShading({3.5f, 3.5f}, 0.86f, {2.5f, 2.5f}, 1.12f);
    if (L.kind == Kind::Robot) {
        // A round helmet with a dark visor and a glowing face.
        p.circle(c.x + 17, c.y + 3, 6, shade(L.hair, 1.1f), kInk, kStroke);  // ear bolt
        p.circle(c.x, c.y, r, L.skin, kInk, kStroke);
        p.clearShading();
        p.roundRect(c.x - 21, c.y - 12, 32, 26, 11, hex(0x1e2a3c), kInk, 2.5f);
        p.radialGlow(kEyeFront.x, kEyeFront.y - 1, 9, withAlpha(hex(0x6fe6ff), 0.55f),
                     withAlpha(hex(0x6fe6ff), 0));
        p.radialGlow(kEyeBack.x, kEyeBack.y - 1, 8, withAlpha(hex(0x6fe6ff), 0.55f),
                     withAlpha(hex(0x6fe6ff), 0));
        p.fillRoundRect(kEyeFront.x - 3.5f, kEyeFront.y - 5, 7, 8, 3, hex(0x8ff0ff));
        p.fillRoundRect(kEyeBack.x - 3, kEyeBack.y - 4.5f, 6, 7, 3, hex(0x8ff0ff));
        p.polyline(arcPoints(50, 69, 6, 0.35f, kPi - 0.35f, 10), 2.2f, hex(0x8ff0ff));
        p.fillRoundRect(c.x - 17, c.y - 10, 12, 3, 1.5f, withAlpha(kWhite, 0.35f));
        p.fillCircle(c.x + 12, c.y + 13, 2.2f, hex(0xff5a4a));
        p.fillCircle(c.x - 8, c.y - r + 5, 2, withAlpha(kWhite, 0.8f));
        return;
    }
    // Ear on the far side (he faces left), then the head.
    p.circle(c.x + 18, c.y + 3, 6, L.skin, kInk, kStroke);
    p.fillCircle(c.x + 18, c.y + 3, 2.5f, shade(L.skin, 0.8f));
    p.circle(c.x, c.y, r, L.skin, kInk, kStroke);
    p.clearShading();
    if (L.kind == Kind::Ninja) {
        // Hood over everything but an eye band.
        p.setShading({3.5f, 3.5f}, 0.8f, {2.5f, 2.5f}, 1.2f);
        // The hood is a disc of the skull's own size and hides it completely. The strip of skin
        // for the eyes is then painted back on top.
        p.circle(c.x, c.y, r, L.hair, kInk, kStroke);
        p.clearShading();
        p.roundRect(c.x - 23, kEyeFront.y - 8, 34, 16, 7, L.skin, kInk, 2.5f);
        p.roundRect(c.x - 20, c.y - 17, 40, 8, 3, L.accent, kInk, 2.5f);  // headband
        p.polygon({{c.x + 18, c.y - 15}, {c.x + 36, c.y - 20}, {c.x + 33, c.y - 12}, {c.x + 19, c.y - 9}},
                  L.accent, kInk, 2.5f);
        p.polygon({{c.x + 18, c.y - 12}, {c.x + 34, c.y - 4}, {c.x + 29, c.y + 1}, {c.x + 17, c.y - 7}},
                  shade(L.accent, 0.85f), kInk, 2.5f);
        // A plain disc in the band's colour covers the place where the two loose ends meet the
        // headband, so that it reads as a knot.
        p.fillCircle(c.x + 19, c.y - 12, 4, L.accent);
        drawEye(p, {kEyeFront.x, kEyeFront.y + 1}, 4.5f, hex(0x5a3a22), false);
        drawEye(p, {kEyeBack.x, kEyeBack.y + 1}, 4, hex(0x5a3a22), false);
        p.line(kEyeFront.x - 5, kEyeFront.y - 5, kEyeFront.x + 4, kEyeFront.y - 6.5f, 2.5f, kInk);
        p.line(kEyeBack.x - 4, kEyeBack.y - 6.5f, kEyeBack.x + 4, kEyeBack.y - 5, 2.5f, kInk);
        p.fillRoundRect(c.x - 10, c.y - 20, 10, 3, 1.5f, withAlpha(kWhite, 0.35f));
        return;
    }
    // Hair.
    Color hair = L.hair;
    switch (L.kind) {
        case Kind::Engineer:
            // Ponytail behind, then the hair cap and bangs.
            p.polygon({{c.x + 14, c.y - 14},
                       {c.x + 34, c.y - 6},
                       {c.x + 36, c.y + 14},
                       {c.x + 26, c.y + 22},
                       {c.x + 28, c.y + 6},
                       {c.x + 16, c.y - 2}},
                      hair, kInk, kStroke);
            // The hair tie has the same colour as the engineer's overalls but is written out here,
            // so a change of her accent in lookOf does not reach it.
            p.circle(c.x + 17, c.y - 9, 5, hex(0x23a095), kInk, 2.5f);
            p.polygon({{c.x - 22, c.y - 2},
                       {c.x - 20, c.y - 16},
                       {c.x - 8, c.y - 24},
                       {c.x + 8, c.y - 24},
                       {c.x + 20, c.y - 14},
                       {c.x + 23, c.y + 6},
                       {c.x + 14, c.y + 2},
                       {c.x + 9, c.y - 8},
                       {c.x - 6, c.y - 10},
                       {c.x - 14, c.y - 8}},
                      hair, kInk, kStroke);
            p.fillEllipse(c.x - 3, c.y - 18, 8, 3, withAlpha(kWhite, 0.3f));
            break;
        case Kind::Zombie:
            p.polygon({{c.x - 20, c.y - 8},
                       {c.x - 16, c.y - 22},
                       {c.x - 10, c.y - 17},
                       {c.x - 4, c.y - 27},
                       {c.x + 2, c.y - 19},
                       {c.x + 9, c.y - 26},
                       {c.x + 12, c.y - 17},
                       {c.x + 21, c.y - 20},
                       {c.x + 22, c.y - 2},
                       {c.x + 14, c.y - 6},
                       {c.x + 8, c.y - 12},
                       {c.x - 8, c.y - 12}},
                      hair, kInk, kStroke);
            break;
        case Kind::Super:
            p.polygon({{c.x - 21, c.y - 6},
                       {c.x - 24, c.y - 20},
                       {c.x - 10, c.y - 27},
                       {c.x + 8, c.y - 25},
                       {c.x + 20, c.y - 16},
                       {c.x + 22, c.y + 2},
                       {c.x + 14, c.y - 4},
                       {c.x + 6, c.y - 12},
                       {c.x - 10, c.y - 12}},
                      hair, kInk, kStroke);
            p.polyline({{c.x - 14, c.y - 22}, {c.x - 6, c.y - 18}}, 2.5f, withAlpha(kWhite, 0.3f));
            break;
        default:
            // The worker: short messy hair with a tuft.
            p.polygon({{c.x - 20, c.y - 7},
                       {c.x - 18, c.y - 18},
                       {c.x - 7, c.y - 26},
                       {c.x + 6, c.y - 27},
                       {c.x + 10, c.y - 31},
                       {c.x + 13, c.y - 24},
                       {c.x + 21, c.y - 15},
                       {c.x + 23, c.y + 3},
                       {c.x + 15, c.y - 1},
                       {c.x + 11, c.y - 11},
                       {c.x - 4, c.y - 13},
                       {c.x - 12, c.y - 10}},
                      hair, kInk, kStroke);
            p.fillEllipse(c.x - 2, c.y - 20, 7, 2.5f, withAlpha(kWhite, 0.25f));
            break;
    }
    // Face: eyes, brows, nose, mouth.
    Color iris = L.kind == Kind::Engineer ? hex(0x2f8a5a) : hex(0x5a3a22);
    // The zombie's eyes are unequal on purpose, a large one of radius 6 in front and a small one
    // of 3.5 behind; the others get a nearly matched pair.
    if (L.kind == Kind::Zombie) {
        drawEye(p, kEyeFront, 6, hex(0xb8c93a), false);
        p.circle(kEyeBack.x, kEyeBack.y, 3.5f, hex(0xf4f0d8), kInk, 2);
        p.fillCircle(kEyeBack.x - 0.5f, kEyeBack.y, 1.3f, hex(0xc0392b));
        // Stitches over the brow.
        p.line(c.x - 6, c.y - 11, c.x + 12, c.y - 14, 2, kInk);
        // Four stitches 5 px apart. Each is 0.7 px higher than the one before, to follow the scar,
        // which climbs 3 px over its length of 18.
        for (int i = 0; i < 4; ++i) {
            float x = c.x - 4 + float(i) * 5;
            p.line(x, c.y - 15 - float(i) * 0.7f, x + 1, c.y - 9 - float(i) * 0.7f, 1.6f, kInk);
        }
    } else {
        drawEye(p, kEyeFront, 5.5f, iris, false);
        drawEye(p, kEyeBack, 5, iris, false);
        if (L.kind == Kind::Engineer) {
            p.line(kEyeFront.x - 6, kEyeFront.y - 4, kEyeFront.x - 8, kEyeFront.y - 6, 1.8f, kInk);  // lashes
            p.line(kEyeBack.x + 4, kEyeBack.y - 4, kEyeBack.x + 6, kEyeBack.y - 6, 1.8f, kInk);
        }
    }
    // The mask goes over the eyes drawn above, so they are drawn again on top of it, smaller and
    // with a white iris that leaves just the pupil and the outline to see.
    if (L.kind == Kind::Super) {
        // Domino mask.
        p.polygon({{kEyeFront.x - 9, kEyeFront.y - 3},
                   {kEyeFront.x - 4, kEyeFront.y - 8},
                   {kEyeBack.x + 7, kEyeBack.y - 8},
                   {kEyeBack.x + 12, kEyeBack.y - 4},
                   {kEyeBack.x + 8, kEyeBack.y + 6},
                   {kEyeFront.x + 6, kEyeFront.y + 3},
                   {kEyeFront.x - 6, kEyeFront.y + 6}},
                  L.accent, kInk, 2.5f);
        drawEye(p, kEyeFront, 4.5f, kWhite, false);
        drawEye(p, kEyeBack, 4, kWhite, false);
    }
    if (L.kind != Kind::Super) {
        Color brow = L.kind == Kind::Engineer ? shade(L.hair, 0.8f) : shade(L.hair, 0.9f);
        if (L.kind != Kind::Zombie) {
            p.line(kEyeFront.x - 5, kEyeFront.y - 9, kEyeFront.x + 3, kEyeFront.y - 10.5f, 2.6f, brow);
            p.line(kEyeBack.x - 3, kEyeBack.y - 10.5f, kEyeBack.x + 4, kEyeBack.y - 9.5f, 2.6f, brow);
        }
    }
    // Nose.
    p.ellipse(c.x - 20, c.y + 3, 5.5f, 5, shade(L.skin, 0.96f), kInk, 2.2f);
    p.fillCircle(c.x - 21.5f, c.y + 1.5f, 1.6f, withAlpha(kWhite, 0.6f));
    // Cheek.
    if (L.kind != Kind::Zombie) p.fillEllipse(c.x - 5, c.y + 10, 5, 3, withAlpha(kBlush, 0.45f));
    // Mouth.
    if (L.kind == Kind::Zombie) {
        p.polygon({{c.x - 18, c.y + 12}, {c.x - 6, c.y + 14}, {c.x - 2, c.y + 19}, {c.x - 14, c.y + 19}},
                  hex(0x4a2b2b), kInk, 2);
        p.fillRect(c.x - 13, c.y + 13, 3, 3, hex(0xf4f0d8));
        p.fillRect(c.x - 8, c.y + 14, 3, 3, hex(0xf4f0d8));
    } else {
        // An open, cheerful smile.
        std::vector<Vec2> smile = arcPoints(c.x - 9, c.y + 9, 6.5f, 0.15f, kPi - 0.35f, 14);
        p.polygon(smile, hex(0x8f3a2e), kInk, 2.2f);
        p.fillEllipse(c.x - 9.5f, c.y + 13.2f, 3.2f, 1.6f, hex(0xf07b6a));
        p.fillRect(c.x - 13, c.y + 10.4f, 8, 1.8f, withAlpha(kWhite, 0.9f));
    }
    if (L.kind == Kind::Worker) {
        // Stubble.
        for (int i = 0; i < 7; ++i)
            p.fillCircle(c.x - 14 + float(i) * 3.2f, c.y + 16 + float(i % 2), 0.8f, withAlpha(kInk, 0.4f));
    }
}

// Each branch dresses the same box, 47 to 81 across and 86 to 136 down. Its lower end covers the
// hips at y = 132, which hides the tops of the legs drawn before it. The robot, the superhero and
// the ninja are finished in their own branches; the rest share the shirt and the belt.
void drawTorso(Painter& p, const Look& L) {
    p.setShading({4, 3}, 0.84f, {2, 2}, 1.1f);
    // The clothes are placed relative to this box by plain pixel offsets, so moving x or y shifts
    // the whole outfit, whereas a new w or h stretches the parts that use them and leaves the
    // others where they are.
    const float x = 47, y = 86, w = 34, h = 50;
    if (L.kind == Kind::Robot) {
        p.roundRect(x - 1, y, w + 2, h - 4, 9, L.shirt, kInk, kStroke);
        p.roundRect(x + 3, y + 8, 20, 18, 5, hex(0x2c3a4e), kInk, 2.5f);
        p.clearShading();
        p.fillCircle(x + 9, y + 14, 3, hex(0x7fe3ff));
        p.fillCircle(x + 17, y + 14, 3, hex(0xffc94a));
        p.fillRect(x + 6, y + 20, 14, 2.5f, hex(0x7fe3ff));
        p.fillRect(x + 4, y + 33, w - 6, 4, L.accent);
        p.roundRect(x + 2, y + h - 12, w - 4, 10, 3, L.pants, kInk, kStroke);
        p.fillRect(x + 4, y + 3, 14, 3, withAlpha(kWhite, 0.6f));
        return;
    }
    if (L.kind == Kind::Super) {
        p.roundRect(x, y, w, h - 6, 10, L.shirt, kInk, kStroke);
        p.roundRect(x + 1, y + h - 16, w - 2, 12, 4, L.accent, kInk, kStroke);  // trunks
        p.clearShading();
        p.fillRect(x + 1.5f, y + h - 18, w - 3, 5, kSafetyYellow);  // belt
        p.fillRect(x + 1.5f, y + h - 18.5f, w - 3, 1.5f, kInk);
        p.fillRect(x + 1.5f, y + h - 13.5f, w - 3, 1.5f, kInk);
        // Chest emblem: a star on a yellow shield.
        p.polygon({{x + 5, y + 10}, {x + 23, y + 10}, {x + 24, y + 18}, {x + 14, y + 28}, {x + 4, y + 18}},
                  kSafetyYellow, kInk, 2.5f);
        std::vector<Vec2> star;
        // Ten corners in steps of 36 degrees, starting straight up and switching between radius 6
        // and 2.6, make a star with five points.
        for (int i = 0; i < 10; ++i) {
            float a = -kPi / 2 + float(i) * kPi / 5, rr = (i % 2) ? 2.6f : 6.f;
            star.push_back({x + 14 + rr * std::cos(a), y + 17.5f + rr * std::sin(a)});
        }
        p.fillPolygon(star, L.accent);
        return;
    }
    if (L.kind == Kind::Ninja) {
        p.roundRect(x, y, w, h - 4, 10, L.shirt, kInk, kStroke);
        p.clearShading();
        p.polyline({{x + 6, y + 2}, {x + 20, y + 18}, {x + 24, y + 30}}, 2.5f, shade(L.shirt, 1.35f));
        p.roundRect(x, y + 30, w, 8, 3, L.accent, kInk, 2.5f);  // sash
        p.polygon({{x + w - 6, y + 34}, {x + w + 6, y + 46}, {x + w - 2, y + 48}, {x + w - 10, y + 37}},
                  L.accent, kInk, 2.5f);
        return;
    }
    // Shirt.
    p.roundRect(x, y, w, h - 4, 10, L.shirt, kInk, kStroke);
    p.clearShading();
    // The worker and the zombie share one vest; the zombie's gets duller strips, and then a ragged
    // patch of shirt colour with a stroke of 0 at the hem and two stains.
    if (L.kind == Kind::Worker || L.kind == Kind::Zombie) {
        // Hi-vis vest with reflective strips (faded and torn on the zombie).
        Color vest = L.accent;
        p.setShading({4, 3}, 0.85f);
        p.polygon({{x + 2, y + 6},
                   {x + 10, y + 2},
                   {x + 15, y + 20},
                   {x + 21, y + 2},
                   {x + 31, y + 6},
                   {x + 33, y + 40},
                   {x + 1, y + 40}},
                  vest, kInk, 2.5f);
        p.clearShading();
        Color strip = L.kind == Kind::Zombie ? hex(0xbfc2a8) : hex(0xe8f0f2);
        p.fillRect(x + 2.5f, y + 27, w - 5, 5, strip);
        p.fillRect(x + 2.5f, y + 27, w - 5, 1.3f, withAlpha(kInk, 0.5f));
        p.fillRect(x + 2.5f, y + 31.7f, w - 5, 1.3f, withAlpha(kInk, 0.5f));
        p.fillRect(x + 6, y + 5, 4, 21, withAlpha(strip, 0.95f));
        // The upright strips are drawn after the crosswise one but end at y + 26, 1 px above it,
        // so they do not cover its dark edge.
        p.fillRect(x + 24, y + 5, 4, 21, withAlpha(strip, 0.95f));
        // Pocket with a pencil.
        p.line(x + 8, y + 13, x + 8, y + 20, 2.4f, hex(0xf2c230));
        if (L.kind == Kind::Zombie) {
            p.polygon(
                {{x + 20, y + 34}, {x + 26, y + 40}, {x + 31, y + 34}, {x + 33, y + 40}, {x + 18, y + 40}},
                L.shirt, kInk, 0);
            p.fillEllipse(x + 12, y + 37, 3, 2, hex(0x4a3b2c));
            p.fillEllipse(x + 26, y + 18, 2.5f, 2, hex(0x4a3b2c));
        }
    } else if (L.kind == Kind::Engineer) {
        // Overall bib with straps and a pocket.
        p.setShading({4, 3}, 0.85f);
        p.roundRect(x + 5, y + 16, w - 10, 28, 4, L.accent, kInk, 2.5f);
        p.clearShading();
        p.line(x + 7, y + 4, x + 9, y + 18, 4, L.accent);
        p.line(x + 27, y + 4, x + 25, y + 18, 4, L.accent);
        p.fillCircle(x + 9, y + 19, 2, kSafetyYellow);
        p.fillCircle(x + 25, y + 19, 2, kSafetyYellow);
        p.roundRect(x + 11, y + 24, 12, 9, 2, shade(L.accent, 0.9f), kInk, 1.8f);
        p.line(x + 14, y + 22, x + 14, y + 27, 2, hex(0xe2493b));
    }
    // Belt and hips.
    if (L.kind != Kind::Engineer) {
        p.roundRect(x + 1, y + h - 14, w - 2, 12, 4, L.pants, kInk, kStroke);
        p.fillRect(x + 2, y + h - 16, w - 4, 5, hex(0x5a3d26));
        p.roundRect(x + 13, y + h - 17.5f, 8, 7, 1.5f, kBrass, kInk, 1.6f);
    } else {
        p.roundRect(x + 1, y + h - 14, w - 2, 12, 4, L.pants, kInk, kStroke);
        p.fillRect(x + 3, y + h - 15, w - 6, 3, shade(L.accent, 0.9f));
    }
}

// The far arm and both legs; pose 0..3: the walk cycle, 4: idle.
void drawLowerBody(Painter& p, const Look& L, int pose) {
    // The line on which the soles stand and, from it, the height of a planted ankle. Both depend
    // on the skin, so skins with thick soles get shorter legs while the hips stay where they are.
    const float ground = float(RunArt::kFrameHeight - L.footY);
    const float ankleY = ground - L.soleH;
    Vec2 frontFoot, backFoot;
    float frontTilt = 0, backTilt = 0;
    // Poses 0 and 2 have both feet down and apart, 1 and 3 have one foot under the hip and the
    // other raised by `lift`. The back hip is 11 px to the right of the front one, so the same
    // stride does not look the same both ways: pose 0 puts the feet at x = 48 and 81, pose 2 at 72
    // and 57, the latter with 2 px more on each side to keep the legs apart.
    const float stride = 11, lift = 8;
    switch (pose) {
        case 0:
            frontFoot = {kHipFront.x - stride, ankleY};
            backFoot = {kHipBack.x + stride, ankleY};
            // The trailing foot gets a negative tilt, heel up as it pushes off, and the leading
            // one a positive tilt, toe up as it lands. Pose 2 does the same with the feet
            // exchanged.
            backTilt = -0.2f;
            frontTilt = 0.12f;
            break;
        case 1:
            frontFoot = {kHipFront.x, ankleY};
            backFoot = {kHipBack.x + 2, ankleY - lift};
            backTilt = -0.15f;
            break;
        case 2:
            frontFoot = {kHipFront.x + stride + 2, ankleY};
            backFoot = {kHipBack.x - stride - 2, ankleY};
            frontTilt = -0.2f;
            backTilt = 0.12f;
            break;
        case 3:
            frontFoot = {kHipFront.x + 3, ankleY - lift};
            backFoot = {kHipBack.x - 2, ankleY};
            frontTilt = -0.15f;
            break;
        default:
            frontFoot = {kHipFront.x - 3, ankleY};
            backFoot = {kHipBack.x + 3, ankleY};
            break;
    }
    // The far arm swings against the far leg.
    const float swing[5] = {-0.45f, 0.f, 0.45f, 0.f, 0.05f};
    // The clamp keeps the index inside the table of five for any pose number. The switch above
    // treats numbers outside 0 to 3 as the idle stance.
    float a = swing[std::clamp(pose, 0, 4)];
    Vec2 backElbow{kShoulderBack.x + 14 * std::sin(-a) + 2, kShoulderBack.y + 14 * std::cos(a)};
    // The forearm turns by 1.3 times the angle of the upper arm, so the elbow bends a little more
    // the further the arm swings.
    Vec2 backHand{backElbow.x + 13 * std::sin(-a * 1.3f) + 3, backElbow.y + 13 * std::cos(a * 1.3f) - 1};

    p.setShading({3, 3}, 0.85f);
    drawArm(p, L, kShoulderBack, backElbow, backHand, true);
    // Far leg before near leg, both after the far arm, so that overlaps fall the right way. The
    // tone set above also applies to the shoes, since drawLeg draws them.
    drawLeg(p, L, kHipBack, backFoot, backTilt, true);
    drawLeg(p, L, kHipFront, frontFoot, frontTilt, false);
    p.clearShading();
}

// Torso, head and the drill arm: the same in every frame of a skin, drawn over the legs.
void drawUpperBody(Painter& p, const Look& L) {
    // The order matters: the neck hides the shirt's upper outline, the head covers the top of the
    // neck, and the near arm comes last so that the fist lies in front of the chest.
    drawTorso(p, L);
    p.clearShading();
    // The patch of neck reaches from y = 84 to 90, across the gap between the chin at 88 and the
    // collar at 86. The ninja's is in the hood's colour, and the robot has no neck at all.
    if (L.kind != Kind::Robot)
        p.fillRect(58, 84, 10, 6, shade(L.kind == Kind::Ninja ? L.hair : L.skin, 0.82f));  // neck
    drawHead(p, L);
    p.clearShading();
    p.setShading({3, 3}, 0.85f);
    drawArm(p, L, kShoulderFront, kElbowFront, kHand, false);
    p.clearShading();
}

// ---------------------------------------------------------------- items

void sparkle(Painter& p, float x, float y, float r, Color c) {
    // Four long points at distance r with four short ones between them, at a quarter of r in x and
    // y. The sides therefore curve inwards and make a glint, not a diamond.
    p.fillPolygon({{x, y - r},
                   {x + r * 0.25f, y - r * 0.25f},
                   {x + r, y},
                   {x + r * 0.25f, y + r * 0.25f},
                   {x, y + r},
                   {x - r * 0.25f, y + r * 0.25f},
                   {x - r, y},
                   {x - r * 0.25f, y - r * 0.25f}},
                  c);
}

// Paints three tongues on the same base, each smaller and brighter than the one under it, at 1,
// 0.72 and 0.42 of the size. A negative h turns the fire downwards: the jetpack passes -20, which
// puts the tip 20 px below the base.
void flame(Painter& p, float x, float y, float w, float h, float lean) {
    // A tongue of fire pointing up from (x, y) (its base), leaning sideways by `lean`.
    auto tongue = [&](float s, Color c) {
        float hw = w * 0.5f * s, hh = h * s;
        std::vector<Vec2> pts = bezier({x - hw, y}, {x - hw * 1.3f, y - hh * 0.5f},
                                       {x + lean * s - hw * 0.2f, y - hh * 0.7f}, {x + lean * s, y - hh}, 8);
        std::vector<Vec2> right =
            bezier({x + lean * s, y - hh}, {x + hw * 0.5f + lean * 0.3f, y - hh * 0.55f},
                   {x + hw * 1.3f, y - hh * 0.3f}, {x + hw, y}, 8);
        // The second curve starts at the tip where the first one ended, so its first point is left
        // out. The rounded base below loses both of its ends for the same reason. The outline then
        // has 9 + 8 + 7 = 24 points and none of them twice.
        pts.insert(pts.end(), right.begin() + 1, right.end());
        std::vector<Vec2> bottom = arcPoints(x, y, hw, 0, kPi, 8);
        pts.insert(pts.end(), bottom.begin() + 1, bottom.end() - 1);
        p.fillPolygon(pts, c);
    };
    tongue(1.f, hex(0xe8452c));
    tongue(0.72f, hex(0xff9a1f));
    tongue(0.42f, hex(0xffe36a));
}

// What sets one drill apart. `style` selects the decoration, and for style 4 also a different bit,
// which takes its colours from the code and not from `bit`.
struct DrillLook {
    Color body, bodyDark, trim, bit;
    int style;  // 0 plain, 1 gold, 2 rusty, 3 flame, 4 crystal
};

// Everything is placed relative to the hand, with the drill pointing down: the bit from 26 to 54
// px below it, the chuck over the bit's upper end, the motor housing over the chuck and the
// battery on top. Decorations come last because they lie on the finished drill.
void drawDrill(Painter& p, const DrillLook& d) {
    const float hx = float(RunArt::kHand.x), hy = float(RunArt::kHand.y);
    // Bit first (under the chuck).
    if (d.style == 4) {
        p.polygon({{hx - 20, hy + 26},
                   {hx - 11, hy + 26},
                   {hx - 13, hy + 46},
                   {hx - 15.5f, hy + 54},
                   {hx - 18, hy + 46}},
                  kIceBlue, kInk, 2.5f);
        p.fillPolygon({{hx - 17, hy + 28}, {hx - 15, hy + 28}, {hx - 15.5f, hy + 50}},
                      withAlpha(kWhite, 0.8f));
    } else {
        p.polygon({{hx - 19.5f, hy + 26},
                   {hx - 11.5f, hy + 26},
                   {hx - 12.5f, hy + 46},
                   {hx - 15.5f, hy + 54},
                   {hx - 18.5f, hy + 46}},
                  d.bit, kInk, 2.5f);
        // Four slanted grooves 5.5 px apart. The last spans hy + 44 to hy + 48 and so ends before
        // the tip at hy + 54.
        for (int i = 0; i < 4; ++i) {
            float y = hy + 29 + float(i) * 5.5f;
            p.line(hx - 18, y + 2.5f, hx - 13, y - 1.5f, 1.6f, shade(d.bit, 0.6f));
        }
        p.line(hx - 17.5f, hy + 28, hx - 17, hy + 45, 1.3f, withAlpha(kWhite, 0.6f));
    }
    // Chuck.
    p.roundRect(hx - 23, hy + 14, 15, 14, 3, kGunmetal, kInk, 2.5f);
    for (int i = 0; i < 3; ++i) p.fillRect(hx - 21 + float(i) * 4, hy + 16, 1.6f, 10, hex(0x8c857d));
    p.fillRect(hx - 21, hy + 15.5f, 11, 2, withAlpha(kWhite, 0.35f));
    // Body: a vertical motor housing ending in the battery at the top.
    p.setShading({4, 3}, 0.8f, {2.5f, 2.5f}, 1.25f);
    p.roundRect(hx - 29, hy - 26, 26, 42, 9, d.body, kInk, kStroke);
    p.roundRect(hx - 31, hy - 34, 30, 12, 4, d.bodyDark, kInk, kStroke);  // battery
    p.clearShading();
    // Vents, a trim band and a little trigger peeking out by the fist.
    for (int i = 0; i < 3; ++i)
        p.line(hx - 23 + float(i) * 5, hy - 18, hx - 23 + float(i) * 5, hy - 10, 2.2f,
               withAlpha(kInk, 0.75f));
    p.fillRect(hx - 26.5f, hy - 1, 21, 5, d.trim);
    p.fillRect(hx - 26.5f, hy - 1.5f, 21, 1.4f, withAlpha(kInk, 0.6f));
    p.fillRect(hx - 26.5f, hy + 3.6f, 21, 1.4f, withAlpha(kInk, 0.6f));
    p.roundRect(hx - 6, hy - 11, 5, 6, 1.5f, d.trim, kInk, 2);
    p.fillRect(hx - 28, hy - 32, 22, 2, withAlpha(kWhite, 0.3f));
    switch (d.style) {
        case 1:  // golden trophy: a star badge and sparkles
        {
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                float a = -kPi / 2 + float(i) * kPi / 5, rr = (i % 2) ? 2.8f : 6.5f;
                star.push_back({hx - 16 + rr * std::cos(a), hy + 9.5f + rr * std::sin(a)});
            }
            p.polygon(star, hex(0xfff3b0), kInk, 1.6f);
            sparkle(p, hx - 33, hy - 20, 6, kWhite);
            sparkle(p, hx - 4, hy + 22, 4.5f, kWhite);
            sparkle(p, hx - 24, hy - 40, 4, hex(0xfff3b0));
            p.fillCircle(hx - 16, hy - 28, 2.4f, kSignalRed);
            break;
        }
        case 2:  // rusty zombie drill: rust spots, a bandage and a green drip
            p.fillCircle(hx - 22, hy - 6, 4, hex(0x8a5a2b));
            p.fillCircle(hx - 12, hy + 10, 3, hex(0x8a5a2b));
            p.fillCircle(hx - 25, hy + 8, 2.4f, hex(0x6f4524));
            // The bandage is drawn straight in its own coordinates and then tilted by the
            // transform. Without the restore the drips below would be tilted and moved as well.
            p.save();
            p.translate(hx - 16, hy - 20);
            p.rotate(0.5f);
            p.roundRect(-15, -3.5f, 30, 7, 2, hex(0xe8e0c8), kInk, 1.8f);
            p.line(-5, -3, -5, 3, 1.2f, withAlpha(kInk, 0.6f));
            p.line(5, -3, 5, 3, 1.2f, withAlpha(kInk, 0.6f));
            p.restore();
            p.fillEllipse(hx - 9, hy + 18, 2.5f, 3.5f, kSlime);
            p.fillCircle(hx - 9, hy + 24, 2.2f, kSlime);
            break;
        case 3:  // flame drill: decals and fire licking off the bit
            flame(p, hx - 16, hy - 4, 12, 16, -3);
            // The base lies 2 px under the bit's tip and the flame rises 20 px from there, so it
            // licks up over the lower part of the bit.
            flame(p, hx - 15.5f, hy + 56, 16, 20, 0);
            p.fillCircle(hx - 15.5f, hy + 53, 3, hex(0xfff6c0));
            break;
        case 4:  // crystal: facets and sparkles
            p.polyline({{hx - 26, hy - 22}, {hx - 16, hy - 12}, {hx - 8, hy - 22}}, 1.8f,
                       withAlpha(kWhite, 0.8f));
            p.polyline({{hx - 16, hy - 12}, {hx - 16, hy - 3}}, 1.8f, withAlpha(kWhite, 0.8f));
            sparkle(p, hx - 4, hy + 36, 5, kWhite);
            sparkle(p, hx - 33, hy + 10, 4, kWhite);
            break;
        default:
            // Plain drill: a black rubber grip band and a brand dot.
            p.fillCircle(hx - 16, hy + 9, 3, hex(0x3a3a3a));
            break;
    }
}

// All hats hang from the top of the head, so the head's centre is 22 px below `top`. Each case
// draws its main body with the tone on and clears it for the flat details.
void drawHat(Painter& p, int idx) {
    const float cx = float(RunArt::kHeadTop.x), top = float(RunArt::kHeadTop.y);  // 62, 44
    p.setShading({3.5f, 3}, 0.82f, {2.5f, 2.5f}, 1.25f);
    switch (idx) {
        case 1: {  // baseball cap, bill to the front (left)
            Color cap = hex(0xe0413a);
            // With y down, angles from pi to 2 pi run over the upper half of the circle, and the
            // polygon closes along the straight lower edge. The centre is 16 px below the top of
            // the head and the radius 22.5, so the cap rises 6.5 px above the skull and is a touch
            // wider than it.
            std::vector<Vec2> dome = arcPoints(cx + 1, top + 16, 22.5f, kPi, 2 * kPi, 20);
            p.polygon(dome, cap, kInk, kStroke);
            p.clearShading();
            p.polygon({{cx - 16, top + 10},
                       {cx - 34, top + 10},
                       {cx - 44, top + 14},
                       {cx - 42, top + 19},
                       {cx - 18, top + 19}},
                      shade(cap, 0.85f), kInk, kStroke);
            p.line(cx - 3, top - 5, cx - 8, top + 14, 1.8f, withAlpha(kInk, 0.5f));
            p.circle(cx + 1, top - 6, 3.2f, shade(cap, 1.1f), kInk, 2);
            p.roundRect(cx - 14, top + 1, 14, 10, 3, kWhite, kInk, 2);
            p.fillCircle(cx - 7, top + 6, 2.6f, kWorkBlue);
            break;
        }
        case 2: {  // crown
            Color gold = hex(0xffc93a);
            std::vector<Vec2> crown = {{cx - 20, top + 12}, {cx - 22, top - 12}, {cx - 11, top - 1},
                                       {cx, top - 18},      {cx + 11, top - 1},  {cx + 22, top - 12},
                                       {cx + 20, top + 12}};
            p.polygon(crown, gold, kInk, kStroke);
            p.clearShading();
            p.roundRect(cx - 21, top + 3, 42, 10, 3, shade(gold, 0.9f), kInk, 2.5f);
            p.circle(cx, top + 8, 3.5f, kSignalRed, kInk, 1.8f);
            p.circle(cx - 12, top + 8, 2.8f, kBrightBlue, kInk, 1.6f);
            p.circle(cx + 12, top + 8, 2.8f, hex(0x2fbf71), kInk, 1.6f);
            // The balls repeat the three tips of the outline above by hand; a change of the
            // crown's shape has to be made here too.
            for (Vec2 t : {Vec2{cx - 22, top - 12}, Vec2{cx, top - 18}, Vec2{cx + 22, top - 12}})
                p.circle(t.x, t.y, 3, kPaleGold, kInk, 1.8f);
            sparkle(p, cx - 8, top - 4, 4, kWhite);
            break;
        }
        case 3: {  // top hat
            Color felt = hex(0x34303a);
            p.roundRect(cx - 16, top - 30, 33, 42, 4, felt, kInk, kStroke);
            p.clearShading();
            p.fillRect(cx - 13.5f, top + 0, 28, 7, hex(0xd23c4a));
            p.fillRect(cx - 13.5f, top + 0, 28, 1.5f, withAlpha(kInk, 0.6f));
            p.fillRect(cx - 12, top - 27, 4, 24, withAlpha(kWhite, 0.18f));
            // The brim comes after the cylinder and its band, so that its front edge covers their
            // lower ends.
            p.ellipse(cx + 0.5f, top + 12, 27, 5.5f, shade(felt, 1.1f), kInk, kStroke);
            break;
        }
        case 4: {  // zombie brain, stitched on
            Color pink = hex(0xf29bb0);
            p.ellipse(cx + 1, top + 6, 23, 14, pink, kInk, kStroke);
            p.clearShading();
            p.polyline(
                bezier({cx - 14, top + 2}, {cx - 10, top - 6}, {cx - 4, top + 8}, {cx + 2, top - 4}, 10), 2,
                shade(pink, 0.7f));
            p.polyline(
                bezier({cx + 2, top - 4}, {cx + 6, top + 6}, {cx + 12, top - 6}, {cx + 16, top + 4}, 10), 2,
                shade(pink, 0.7f));
            p.polyline(
                bezier({cx - 18, top + 10}, {cx - 8, top + 14}, {cx + 2, top + 6}, {cx + 20, top + 12}, 10),
                2, shade(pink, 0.7f));
            p.fillEllipse(cx - 8, top - 3, 6, 2.5f, withAlpha(kWhite, 0.5f));
            // Stitched scalp band.
            p.roundRect(cx - 23, top + 12, 47, 6, 3, kZombieGreen, kInk, 2.2f);
            for (int i = 0; i < 6; ++i)
                p.line(cx - 18 + float(i) * 7.5f, top + 11, cx - 16 + float(i) * 7.5f, top + 19, 1.6f, kInk);
            break;
        }
        default: {  // hard hat
            Color yellow = kSafetyYellow;
            std::vector<Vec2> dome = arcPoints(cx + 1, top + 15, 23.5f, kPi, 2 * kPi, 22);
            p.polygon(dome, yellow, kInk, kStroke);
            p.clearShading();
            p.roundRect(cx - 4, top - 10, 10, 26, 4, shade(yellow, 1.12f), kInk, 2);  // ridge
            p.roundRect(cx - 33, top + 11, 61, 8, 4, shade(yellow, 0.9f), kInk,
                        kStroke);  // brim, longer in front
            p.fillRect(cx - 19, top + 2, 12, 5, kSafetyOrange);
            p.fillEllipse(cx - 13, top - 1, 5, 3, withAlpha(kWhite, 0.6f));
            break;
        }
    }
    p.clearShading();
}

// Draws glasses, beards and the like over the fixed eye and head positions of the rig, so one
// drawing fits each skin. An unknown number gives the sunglasses.
void drawFace(Painter& p, int idx) {
    const Vec2 ef = kEyeFront, eb = kEyeBack;
    switch (idx) {
        case 1: {  // safety goggles with a strap round the head
            p.roundRect(kHeadC.x - 8, ef.y - 4, 32, 8, 3, hex(0x3a3f47), kInk, 2);
            // The glass is a quarter see-through, which lets the eyes show when this sprite lies
            // over the hero. The strap is drawn first, so its front end shows faintly behind the
            // glass.
            p.roundRect(ef.x - 9, ef.y - 8, 26, 16, 7, withAlpha(kLensBlue, 0.75f), kInk, kStroke);
            p.line(ef.x - 5, ef.y - 4, ef.x + 1, ef.y - 5, 2.5f, withAlpha(kWhite, 0.9f));
            p.line(ef.x + 3, ef.y - 1, ef.x + 9, ef.y - 2, 2, withAlpha(kWhite, 0.7f));
            p.roundRect(ef.x - 11, ef.y - 9, 4, 18, 2, kSafetyOrange, kInk, 2);
            break;
        }
        case 2: {  // handlebar moustache under the nose
            Color m = kHairBrown;
            const float mx = kHeadC.x - 13, my = kHeadC.y + 9.5f;
            // Draws one side of the moustache; `side` is -1 or 1 and mirrors it about mx. The
            // factor 0.72 narrows the shape without touching its height: the curled tip, given as
            // 16, ends up 11.5 px from the middle.
            auto half = [&](float side) {
                const float dir = side * 0.72f;
                std::vector<Vec2> pts = bezier({mx, my - 2}, {mx + dir * 6, my - 5}, {mx + dir * 11, my - 3},
                                               {mx + dir * 13, my + 1}, 10);
                std::vector<Vec2> curl = bezier({mx + dir * 13, my + 1}, {mx + dir * 15, my - 2},
                                                {mx + dir * 17, my - 4}, {mx + dir * 16, my - 7}, 6);
                // Each further curve begins where the previous one ended, so its first point is
                // skipped. The polygon closes itself along the short upright line at mx, where the
                // two halves meet.
                pts.insert(pts.end(), curl.begin() + 1, curl.end());
                std::vector<Vec2> back = bezier({mx + dir * 16, my - 7}, {mx + dir * 20, my - 1},
                                                {mx + dir * 10, my + 6}, {mx, my + 3}, 12);
                pts.insert(pts.end(), back.begin() + 1, back.end());
                p.polygon(pts, m, kInk, 2.5f);
            };
            half(-1);
            half(1);
            p.fillEllipse(mx - 5, my - 1.5f, 3.5f, 1.2f, withAlpha(kWhite, 0.35f));
            p.fillEllipse(mx + 5, my - 1.5f, 3.5f, 1.2f, withAlpha(kWhite, 0.35f));
            break;
        }
        case 3: {  // zombie bandage over one eye
            p.save();
            p.translate(ef.x + 4, ef.y);
            p.rotate(-0.35f);
            p.roundRect(-22, -6, 44, 12, 4, hex(0xe9e2cc), kInk, 2.5f);
            p.line(-10, -5, -12, 5, 1.4f, withAlpha(kInk, 0.35f));
            p.line(6, -5, 4, 5, 1.4f, withAlpha(kInk, 0.35f));
            p.restore();
            p.circle(ef.x, ef.y, 7, hex(0xd8cfb4), kInk, 2.2f);
            for (int i = 0; i < 3; ++i)
                p.line(ef.x - 4 + float(i) * 4, ef.y - 3, ef.x - 4 + float(i) * 4, ef.y + 3, 1.6f, kInk);
            p.line(ef.x - 6, ef.y, ef.x + 6, ef.y, 1.6f, kInk);
            p.fillCircle(eb.x + 6, eb.y + 12, 2, kSlime);
            break;
        }
        case 4: {  // clown nose
            // A radius of 7.5 covers the hero's own nose, which has half axes of 5.5 and 5 and a
            // centre just 1 px further right.
            p.circle(kHeadC.x - 21, kHeadC.y + 3, 7.5f, hex(0xe8302c), kInk, kStroke);
            p.fillCircle(kHeadC.x - 23, kHeadC.y + 0.5f, 2.4f, withAlpha(kWhite, 0.8f));
            break;
        }
        default: {  // sunglasses
            Color lens = hex(0x23262e);
            p.line(eb.x + 4, eb.y - 3, kHeadC.x + 16, eb.y - 1, 2.5f, kInk);  // temple arm
            p.roundRect(ef.x - 8, ef.y - 6, 14, 11, 4, lens, kInk, 2.2f);
            p.roundRect(eb.x - 5, eb.y - 6, 12, 11, 4, lens, kInk, 2.2f);
            p.line(ef.x + 5, ef.y - 3, eb.x - 4, eb.y - 3, 2.2f, kInk);
            p.line(ef.x - 5, ef.y - 3, ef.x - 1, ef.y - 4, 2, withAlpha(kWhite, 0.7f));
            p.line(eb.x - 2, eb.y - 3, eb.x + 1, eb.y - 4, 1.8f, withAlpha(kWhite, 0.6f));
            break;
        }
    }
}

// Everything hangs from one point on the back and reaches mostly to the right, behind a hero who
// faces left. As with the hats, the tone is for the large shapes and is cleared before the
// details. An unknown number gives the tool backpack.
void drawBack(Painter& p, int idx) {
    const float bx = float(RunArt::kBack.x), by = float(RunArt::kBack.y);  // 82, 110
    p.setShading({3.5f, 3}, 0.82f, {2, 2}, 1.15f);
    switch (idx) {
        case 1: {  // cape
            Color red = hex(0xd8363a);
            // The outline runs clockwise on screen: along the shoulders, down the outer edge, back
            // along the wavy hem, and through one point at the waist to the start. Joints shared
            // by two pieces are entered once.
            std::vector<Vec2> cape = {{bx - 14, by - 22}, {bx + 2, by - 24}};
            std::vector<Vec2> edge =
                bezier({bx + 2, by - 24}, {bx + 16, by - 6}, {bx + 26, by + 20}, {bx + 34, by + 40}, 10);
            cape.insert(cape.end(), edge.begin() + 1, edge.end());
            std::vector<Vec2> hem =
                bezier({bx + 34, by + 40}, {bx + 24, by + 44}, {bx + 14, by + 38}, {bx + 4, by + 44}, 8);
            cape.insert(cape.end(), hem.begin() + 1, hem.end());
            cape.push_back({bx - 2, by + 10});
            p.polygon(cape, red, kInk, kStroke);
            p.clearShading();
            p.polyline(bezier({bx + 6, by - 14}, {bx + 12, by}, {bx + 16, by + 20}, {bx + 20, by + 38}, 8), 2,
                       shade(red, 0.75f));
            p.roundRect(bx - 20, by - 26, 24, 7, 3, shade(red, 0.9f), kInk, 2.5f);  // collar
            p.circle(bx - 17, by - 22.5f, 3.2f, kSafetyYellow, kInk, 1.8f);
            break;
        }
        case 2: {  // jetpack: twin tanks with flames
            // The flames come first so that the tanks and nozzles drawn later lie over them.
            flame(p, bx + 7, by + 28, 9, -20, 0);
            flame(p, bx + 19, by + 28, 9, -20, 0);
            p.roundRect(bx - 2, by - 22, 30, 10, 4, kGunmetal, kInk, 2.5f);
            p.roundRect(bx, by - 20, 13, 44, 6, hex(0xc9d0d8), kInk, kStroke);
            p.roundRect(bx + 13, by - 20, 13, 44, 6, hex(0xc9d0d8), kInk, kStroke);
            p.clearShading();
            p.fillRect(bx + 1.5f, by - 4, 10, 5, kSignalRed);
            p.fillRect(bx + 14.5f, by - 4, 10, 5, kSignalRed);
            p.roundRect(bx + 2, by + 22, 9, 6, 2, kGunmetal, kInk, 2);
            p.roundRect(bx + 15, by + 22, 9, 6, 2, kGunmetal, kInk, 2);
            p.fillRect(bx + 3, by - 16, 3, 14, withAlpha(kWhite, 0.6f));
            p.fillRect(bx + 16, by - 16, 3, 14, withAlpha(kWhite, 0.6f));
            p.line(bx - 12, by - 20, bx - 4, by - 18, 4, kGunmetal);  // strap
            break;
        }
        case 3: {  // scarf wound round the neck, tails blowing back
            Color a = hex(0x2fb0a0), b = kLinen;
            std::vector<Vec2> tail =
                bezier({bx - 6, by - 24}, {bx + 12, by - 30}, {bx + 22, by - 10}, {bx + 40, by - 18}, 12);
            std::vector<Vec2> tail2 =
                bezier({bx + 38, by - 6}, {bx + 22, by + 2}, {bx + 10, by - 18}, {bx - 4, by - 14}, 12);
            // The second curve runs from right to left, so joined to the first it goes out along
            // the upper edge of the ribbon and back along the lower one. Drawn in the same
            // direction, the outline would cross itself.
            tail.insert(tail.end(), tail2.begin(), tail2.end());
            p.polygon(tail, a, kInk, kStroke);
            p.clearShading();
            // The stripes are longer than the ribbon is wide. With the mask on they take only
            // where there is paint already, and at this point that is the ribbon alone, since the
            // item has its own texture.
            p.setMaskToExisting(true);
            for (int i = 0; i < 3; ++i) {
                float x = bx + 8 + float(i) * 10;
                p.line(x, by - 30, x - 2, by - 2, 3.5f, b);
            }
            p.setMaskToExisting(false);
            // The stripes have also run over the ribbon's ink edge, so it is drawn once more.
            // polyline leaves its ends open, hence the first point is added again at the end.
            std::vector<Vec2> rim = tail;
            rim.push_back(tail.front());
            p.polyline(rim, kStroke, kInk);
            p.setShading({3, 3}, 0.82f);
            p.roundRect(bx - 36, by - 30, 40, 12, 6, a, kInk, kStroke);
            p.clearShading();
            for (int i = 0; i < 4; ++i) p.fillRect(bx - 30 + float(i) * 9, by - 27.5f, 3.5f, 7, b);
            p.roundRect(bx - 12, by - 22, 10, 18, 3, a, kInk,
                        2.5f);  // a knot end hanging in front of the chest
            p.fillRect(bx - 10, by - 14, 6, 3, b);
            break;
        }
        case 4: {  // zombie bones: crossed bones strapped on, with a little skull
            Color bone = hex(0xf1ead2);
            // One bone: a shaft with two knobs at each end, set 4 px to either side at right
            // angles to the shaft. For the first bone, 28 px across and 44 down, that offset is
            // about (-3.4, 2.1). The two ends must differ, because the offset is divided by their
            // distance.
            auto boneAt = [&](Vec2 a, Vec2 b2) {
                p.capsule(a.x, a.y, b2.x, b2.y, 3.5f, bone, kInk, 2.5f);
                for (Vec2 e : {a, b2}) {
                    float dx = b2.x - a.x, dy = b2.y - a.y, l = std::sqrt(dx * dx + dy * dy);
                    float nx = -dy / l * 4.f, ny = dx / l * 4.f;
                    p.circle(e.x + nx, e.y + ny, 4.5f, bone, kInk, 2.5f);
                    p.circle(e.x - nx, e.y - ny, 4.5f, bone, kInk, 2.5f);
                }
            };
            p.clearShading();
            boneAt({bx - 2, by - 22}, {bx + 26, by + 22});
            boneAt({bx + 26, by - 22}, {bx - 2, by + 22});
            p.setShading({2.5f, 2.5f}, 0.85f);
            p.circle(bx + 12, by, 10, bone, kInk, kStroke);
            p.roundRect(bx + 6, by + 6, 12, 8, 3, bone, kInk, 2.5f);
            p.clearShading();
            p.fillCircle(bx + 8, by - 1, 3, kInk);
            p.fillCircle(bx + 16, by - 1, 3, kInk);
            p.fillCircle(bx + 8, by - 1, 1, kSlime);
            p.fillCircle(bx + 16, by - 1, 1, kSlime);
            p.line(bx + 10, by + 9, bx + 10, by + 13, 1.4f, kInk);
            p.line(bx + 14, by + 9, bx + 14, by + 13, 1.4f, kInk);
            break;
        }
        default: {  // tool backpack
            Color canvas = hex(0xb7864a);
            p.roundRect(bx - 1, by - 24, 24, 46, 7, canvas, kInk, kStroke);
            p.clearShading();
            // Tools sticking out of the top: a wrench and a folding rule.
            p.save();
            p.translate(bx + 5, by - 30);
            p.rotate(-0.25f);
            p.roundRect(-2.5f, -6, 5, 16, 2, kSteelLight, kInk, 2);
            p.circle(0, -8, 5, kSteelLight, kInk, 2);
            p.restore();
            p.save();
            p.translate(bx + 16, by - 29);
            p.rotate(0.3f);
            p.roundRect(-3, -9, 6, 18, 1, kSafetyYellow, kInk, 2);
            p.line(-1, -6, 1, -6, 1.2f, kInk);
            p.line(-1, -2, 1, -2, 1.2f, kInk);
            p.line(-1, 2, 1, 2, 1.2f, kInk);
            p.restore();
            p.setShading({3, 3}, 0.82f);
            // The flap is drawn after the tools and hides their lower ends, so they seem to stick
            // out of the bag.
            p.roundRect(bx - 2, by - 25, 26, 14, 6, shade(canvas, 0.9f), kInk, kStroke);  // flap
            p.roundRect(bx + 4, by + 2, 16, 14, 4, shade(canvas, 1.05f), kInk, 2.5f);     // pocket
            p.clearShading();
            p.roundRect(bx + 9, by - 14, 6, 6, 1.5f, kBrass, kInk, 1.6f);
            p.line(bx + 6, by + 6, bx + 18, by + 6, 1.4f, withAlpha(kInk, 0.6f));
            p.line(bx - 6, by - 22, bx - 2, by + 16, 4, hex(0x6b4a2b));  // strap over the shoulder
            break;
        }
    }
    p.clearShading();
}

// The colours are given in the order body, dark part, trim, bit. The style number equals idx in
// each case, and an unknown idx gives the plain drill.
DrillLook drillLook(int idx) {
    switch (idx) {
        case 1:
            return {hex(0xffcf3a), hex(0xd9a21a), kPaleGold, hex(0xffe27a), 1};
        case 2:
            return {hex(0x7fae4a), hex(0x4f6b34), hex(0x8a5a2b), hex(0xa0683a), 2};
        case 3:
            return {kSignalRed, hex(0x3a2f2f), hex(0xffb13a), hex(0xc9c4bc), 3};
        case 4:
            return {hex(0x7fd6f0), kBrightBlue, hex(0xe9fbff), kIceBlue, 4};
        default:
            return {kSafetyYellow, hex(0x3a3a3a), hex(0x3a3a3a), kSteelLight, 0};
    }
}

// Types are 0 drill, 1 hat, 2 face and anything else back. makeItem calls this twice under
// different transforms, so the functions behind it have to work in frame coordinates and undo each
// transform of their own.
void drawItem(Painter& p, int type, int idx) {
    switch (type) {
        case 0:
            drawDrill(p, drillLook(idx));
            break;
        case 1:
            drawHat(p, idx);
            break;
        case 2:
            drawFace(p, idx);
            break;
        default:
            drawBack(p, idx);
            break;
    }
}

// Bounding box of the opaque pixels of a texture.
eng::Rect opaqueBounds(const Texture& t) {
    // The box starts inside out, so the first pixel that counts sets all four sides, and x1 < 0 at
    // the end means that none was found.
    int x0 = t.width, y0 = t.height, x1 = -1, y1 = -1;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if ((t.at(x, y) >> 24) > 8) {
                // Pixels with an alpha of 8 or less out of 255 were skipped, so the faintest edge
                // pixels do not widen the box.
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // An empty picture counts as a full one. makeItem divides by the size of this box, so it must
    // not be zero.
    if (x1 < 0) return {0, 0, float(t.width), float(t.height)};
    // Both limits belong to the box, hence the + 1: columns 10 to 19 are 10 px wide.
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

// Draws the item twice: once at hero scale for the sprite, then again enlarged for the icon. Since
// the shapes are painted anew and not scaled up from pixels, the icon's edges stay sharp. The
// sprite has to come first because its bounds decide the icon's scale and position.
RunArt::Item makeItem(int type, int idx) {
    RunArt::Item item;
    item.sprite = makeTexture(RunArt::kFrameWidth, RunArt::kFrameHeight);
    {
        Painter p(*item.sprite);
        drawItem(p, type, idx);
    }
    // The icon redraws the item enlarged so that it fills the square, with a soft shadow.
    // Drills lie diagonally so that they fill the square better.
    const float S = float(RunArt::kIconSize), margin = 12;
    const float turn = type == 0 ? -0.62f : 0.f;
    eng::Rect b = opaqueBounds(*item.sprite);
    const float cs = std::fabs(std::cos(turn)), sn = std::fabs(std::sin(turn));
    // The size of the upright box around the turned one. A drill of 30 x 90 px, turned by 0.62
    // radians, needs 30 * 0.814 + 90 * 0.581 = 76.7 px across and 90.7 px down.
    const float bw = b.w * cs + b.h * sn, bh = b.w * sn + b.h * cs;
    // The first two values are the largest scales that fit between the margins. The third aims at
    // a longer side of 100 px but stays within 2.6 and 4.5: an item of 20 px would need 5 and gets
    // 4.5, so tiny things are not blown up, and one of 50 px would need 2 and gets 2.6 if that
    // fits.
    float k = std::min(
        {(S - 2 * margin) / bw, (S - 2 * margin) / bh, std::clamp(100.f / std::max(bw, bh), 2.6f, 4.5f)});
    item.icon = makeTexture(RunArt::kIconSize, RunArt::kIconSize);
    Painter p(*item.icon);
    // The calls act on a point in reverse order: the item's centre moves to the origin, then it
    // turns, grows, and goes to the middle of the icon. Changing the order would turn the item
    // about the frame's corner. It sits 3 px high to leave room for the shadow, which falls 5 px
    // down.
    p.translate(S / 2, S / 2 - 3);
    p.scale(k);
    p.rotate(turn);
    p.translate(-(b.x + b.w / 2), -(b.y + b.h / 2));
    drawItem(p, type, idx);
    p.resetTransform();
    // Needs the finished item, because the shadow is cast by the pixels that are already opaque.
    p.dropShadow(0, 5, 2, withAlpha(kInk, 0.3f));
    return item;
}

// ---------------------------------------------------------------- sky traffic

struct Livery {
    // The fields are read more loosely than they are named: on the zeppelin `stripe` also colours
    // the fins, `wing` the gondola and `trim` the disc of the emblem; on the plane `trim` is the
    // cowling and the ring of the roundel.
    Color body, stripe, wing, trim;
};

// Flies to the left and is painted from the far side to the near one: lower wing, gear and tail,
// then the fuselage, then the pilot, the struts and the upper wing. The coordinates are plain
// pixels of a 360 x 140 picture. Look 0 has its own colours and any other number gets the second
// set.
TexturePtr makePlane(int look) {
    const Livery L = look == 0 ? Livery{kSignalRed, kOffWhite, kSafetyYellow, kWorkBlue}
                               : Livery{kBrightBlue, kSafetyYellow, kOffWhite, kSignalRed};
    auto tex = makeTexture(kPlaneSize.w, kPlaneSize.h);
    Painter p(*tex);
    // Far (lower) wing and struts behind the fuselage.
    p.setShading({3, 4}, 0.82f, {2, 2}, 1.2f);
    p.roundRect(118, 88, 112, 14, 7, shade(L.wing, 0.85f), kInk, kStroke);
    // Landing gear.
    p.line(150, 98, 140, 118, 5, kInk);
    p.line(150, 98, 162, 118, 5, kInk);
    // A thin light line over a thicker ink one makes an outlined rod: 2 px on 5 px leaves 1.5 px
    // of ink on each side. The wing struts further down use the same trick.
    p.line(150, 98, 140, 118, 2, kSteelDark);
    p.line(150, 98, 162, 118, 2, kSteelDark);
    p.circle(150, 120, 12, hex(0x3a3535), kInk, kStroke);
    p.circle(150, 120, 5, kSteelLight, kInk, 2);
    // Tail fin and stabiliser.
    p.polygon({{286, 62}, {312, 14}, {334, 12}, {338, 22}, {326, 66}}, L.body, kInk, kStroke);
    p.clearShading();
    p.fillPolygon({{306, 34}, {316, 17}, {332, 16}, {328, 34}}, L.stripe);
    p.setShading({3, 4}, 0.82f, {2, 2}, 1.2f);
    // Fuselage: rounded nose on the left, tapering to the tail.
    std::vector<Vec2> body = bezier({52, 50}, {110, 38}, {250, 44}, {330, 54}, 16);
    std::vector<Vec2> lower = bezier({334, 70}, {250, 82}, {120, 94}, {52, 90}, 16);
    body.insert(body.end(), lower.begin(), lower.end());
    // The upper curve runs to the tail and the lower one comes back, ending at (52, 90). This half
    // circle goes from there round the left side to (52, 50), where the outline began, and so
    // closes the fuselage with a round nose.
    std::vector<Vec2> nose = arcPoints(52, 70, 20, kPi / 2, 3 * kPi / 2, 10);
    body.insert(body.end(), nose.begin(), nose.end());
    p.polygon(body, L.body, kInk, kStroke);
    p.clearShading();
    // Livery stripe along the side.
    p.save();
    p.setClip(0, 0, 360, 140);
    std::vector<Vec2> stripe = bezier({70, 66}, {150, 62}, {250, 62}, {326, 62}, 12);
    std::vector<Vec2> stripe2 = bezier({326, 67}, {250, 70}, {150, 74}, {70, 76}, 12);
    stripe.insert(stripe.end(), stripe2.begin(), stripe2.end());
    p.fillPolygon(stripe, L.stripe);
    p.restore();
    // Highlight along the top.
    p.polyline(bezier({70, 50}, {120, 44}, {200, 46}, {260, 50}, 12), 4, withAlpha(kWhite, 0.4f));
    // Engine cowling and spinner.
    p.setShading({2, 4}, 0.8f, {1.5f, 2}, 1.25f);
    p.roundRect(34, 48, 34, 44, 14, L.trim, kInk, kStroke);
    p.clearShading();
    for (int i = 0; i < 3; ++i)
        p.line(54 + float(i) * 5, 54, 54 + float(i) * 5, 86, 2, withAlpha(kInk, 0.45f));
    // Roundel.
    p.circle(172, 66, 11, kWhite, kInk, 2.5f);
    p.fillCircle(172, 66, 6.5f, L.trim);
    p.fillCircle(172, 66, 2.8f, L.wing);
    // Cockpit behind the wing: the pilot with goggles and a scarf.
    p.roundRect(238, 42, 44, 10, 5, shade(L.body, 0.7f), kInk, 2.5f);
    p.polygon({{262, 34}, {282, 24}, {306, 22}, {296, 32}, {308, 38}, {272, 40}}, kOffWhite, kInk, 2.5f);
    p.circle(258, 34, 11, kSkinPeach, kInk, kStroke);
    p.polygon({{247, 32}, {249, 21}, {264, 19}, {270, 32}}, kLeather, kInk, 2.5f);  // leather cap
    p.roundRect(245, 25, 18, 8, 4, kLensBlue, kInk, 2);
    p.fillCircle(250, 39, 2.2f, withAlpha(kBlush, 0.7f));
    p.polyline(arcPoints(252, 38, 4, 0.4f, kPi - 0.6f, 6), 2, kInk);
    // Windscreen.
    p.polygon({{234, 46}, {238, 30}, {244, 30}, {246, 46}}, withAlpha(hex(0xd8f2ff), 0.7f), kInk, 2);
    // Upper wing with struts.
    p.line(136, 36, 136, 88, 3.5f, kInk);
    p.line(206, 36, 206, 88, 3.5f, kInk);
    p.line(136, 36, 136, 88, 1.5f, kSteelLight);
    p.line(206, 36, 206, 88, 1.5f, kSteelLight);
    p.setShading({3, 4}, 0.82f, {2, 2}, 1.2f);
    // The wing covers the upper ends of the struts, which start at y = 36 inside it and run down
    // to the lower wing at y = 88.
    p.roundRect(100, 26, 130, 14, 7, L.wing, kInk, kStroke);
    p.roundRect(294, 58, 50, 10, 5, L.wing, kInk, kStroke);  // tail plane
    p.clearShading();
    p.fillRect(108, 29, 100, 2.5f, withAlpha(kWhite, 0.5f));
    // Propeller: a blur disc and two blades caught mid-turn.
    p.fillEllipse(24, 70, 7, 52, withAlpha(kPropellerBlur, 0.45f));
    p.save();
    p.translate(24, 70);
    p.roundRect(-3.5f, -54, 7, 40, 3.5f, kLeather, kInk, 2.5f);
    p.roundRect(-3.5f, 18, 7, 34, 3.5f, kLeather, kInk, 2.5f);
    p.restore();
    p.circle(22, 70, 9, L.wing, kInk, kStroke);
    p.fillCircle(19, 67, 2.5f, withAlpha(kWhite, 0.7f));
    // Speed lines behind the tail.
    p.line(344, 40, 356, 40, 3, withAlpha(kWhite, 0.7f));
    p.line(340, 84, 356, 84, 3, withAlpha(kWhite, 0.7f));
    return tex;
}

// Paints fins, envelope, markings, then the middle fin and the gondola, for a ship flying left.
// The markings are laid on with the mask so that they end at the silhouette.
TexturePtr makeZeppelin(int look) {
    const Livery L = look == 0 ? Livery{hex(0xdfe3e6), kSignalRed, hex(0xb9c0c6), kSafetyYellow}
                               : Livery{hex(0xffc23a), kWorkBlue, hex(0xe09a22), kOffWhite};
    auto tex = makeTexture(kZeppelinSize.w, kZeppelinSize.h);
    Painter p(*tex);
    // Tail fins behind the envelope.
    p.setShading({3, 4}, 0.82f, {2, 2}, 1.15f);
    p.polygon({{420, 50}, {476, 6}, {506, 6}, {500, 62}}, L.stripe, kInk, kStroke);
    p.polygon({{420, 110}, {476, 152}, {506, 152}, {500, 96}}, L.stripe, kInk, kStroke);
    // The envelope: a long egg, fuller at the nose.
    std::vector<Vec2> env = bezier({40, 80}, {40, 20}, {200, 10}, {300, 12}, 20);
    std::vector<Vec2> e2 = bezier({300, 12}, {420, 14}, {500, 52}, {500, 80}, 14);
    std::vector<Vec2> e3 = bezier({500, 80}, {500, 106}, {420, 146}, {300, 148}, 14);
    std::vector<Vec2> e4 = bezier({300, 148}, {200, 150}, {40, 140}, {40, 80}, 20);
    // Four curves joined end to end. Each starts on the last point of the one before, and the
    // fourth ends on the very first point, so those doubles are dropped; 21 + 14 + 14 + 19 = 68
    // points remain.
    env.insert(env.end(), e2.begin() + 1, e2.end());
    env.insert(env.end(), e3.begin() + 1, e3.end());
    env.insert(env.end(), e4.begin() + 1, e4.end() - 1);
    // Both offsets point straight down, so the envelope gets a dark belly and a light back, with
    // no shading to the side as on the smaller parts.
    p.setShading({0, 10}, 0.82f, {0, 6}, 1.18f);
    p.polygon(env, L.body, kInk, kStroke);
    p.clearShading();
    // Panel seams, curving with the envelope.
    p.setMaskToExisting(true);
    for (int i = 1; i < 7; ++i) {
        float x = 40 + float(i) * 66;
        // How far a seam bows towards the nose: 18 px at i = 3 and 3 px less for each seam away
        // from it, down to 9 at i = 6, which makes the hull look round.
        float bulge = 18 - std::fabs(float(i) - 3.f) * 3;
        p.polyline(bezier({x, 12}, {x - bulge, 50}, {x - bulge, 110}, {x, 150}, 12), 2,
                   withAlpha(kInk, 0.25f));
    }
    // The livery band with a girder emblem.
    std::vector<Vec2> band = bezier({44, 72}, {180, 66}, {380, 66}, {498, 72}, 16);
    std::vector<Vec2> band2 = bezier({498, 90}, {380, 96}, {180, 96}, {44, 90}, 16);
    band.insert(band.end(), band2.begin(), band2.end());
    p.fillPolygon(band, L.stripe);
    p.polyline(bezier({80, 36}, {150, 24}, {250, 22}, {330, 26}, 14), 7, withAlpha(kWhite, 0.45f));
    // Must be switched off before the gondola, which hangs below the envelope where nothing is
    // painted yet and would otherwise be lost.
    p.setMaskToExisting(false);
    p.polyline(bezier({44, 72}, {180, 66}, {380, 66}, {498, 72}, 16), 2.5f, kInk);
    p.polyline(bezier({498, 90}, {380, 96}, {180, 96}, {44, 90}, 16), 2.5f, kInk);
    p.circle(170, 81, 26, L.trim, kInk, kStroke);
    p.roundRect(155, 70, 30, 5, 1, kGunmetal, kInk, 1.6f);
    p.roundRect(155, 87, 30, 5, 1, kGunmetal, kInk, 1.6f);
    p.roundRect(166, 74, 8, 14, 1, kGunmetal, kInk, 1.6f);
    // Middle fin across the tail.
    p.setShading({3, 4}, 0.82f);
    p.polygon({{440, 74}, {512, 70}, {512, 88}, {440, 86}}, shade(L.stripe, 0.9f), kInk, kStroke);
    p.clearShading();
    // Gondola with lit windows and a little pusher propeller.
    p.line(236, 140, 250, 150, 3, kInk);
    p.line(326, 140, 312, 150, 3, kInk);
    p.setShading({3, 4}, 0.82f, {2, 2}, 1.15f);
    p.roundRect(226, 148, 112, 26, 12, L.wing, kInk, kStroke);
    p.clearShading();
    for (int i = 0; i < 5; ++i) {
        p.roundRect(240 + float(i) * 18, 154, 11, 11, 3, hex(0xffe9a0), kInk, 2);
        p.fillRect(242 + float(i) * 18, 156, 3, 7, withAlpha(kWhite, 0.7f));
    }
    p.fillEllipse(346, 161, 4, 14, withAlpha(kPropellerBlur, 0.5f));
    p.circle(343, 161, 4, kSteelDark, kInk, 2);
    return tex;
}

// ---------------------------------------------------------------- sky

TexturePtr makeSky(int kind) {
    auto tex = Texture::unfilled(kSkySize.w, kSkySize.h);  // every row is set below
    struct Stop {
        float t;
        Color c;
    };
    std::vector<Stop> stops;
    switch (kind) {
        case 1:
            stops = {{0, kSunsetSky[0]}, {0.45f, kSunsetSky[1]}, {0.75f, kSunsetSky[2]}, {1, kSunsetSky[3]}};
            break;
        case 2:
            stops = {{0, kNightSky[0]}, {0.6f, kNightSky[1]}, {1, kNightSky[2]}};
            break;
        default:
            stops = {{0, kDaySky[0]}, {0.6f, kDaySky[1]}, {1, kDaySky[2]}};
            break;
    }
    // The bounds 512 and 8 repeat kSkySize. The texture starts out unfilled, so after a change of
    // that size these loops must still reach each pixel.
    for (int y = 0; y < 512; ++y) {
        float t = (float(y) + 0.5f) / 512.f;
        // Moves on to the pair of stops around t. The test i + 2 < size leaves i + 1 a valid
        // index, so rows after the last inner stop use the final pair.
        size_t i = 0;
        while (i + 2 < stops.size() && t > stops[i + 1].t) ++i;
        // Position between the two stops. In the sunset, t = 0.8 lies between 0.75 and 1, so u =
        // 0.05 / 0.25 = 0.2.
        float u = std::clamp((t - stops[i].t) / (stops[i + 1].t - stops[i].t), 0.f, 1.f);
        // Smoothstep: the slope is zero at each stop, so no line shows where two gradients meet.
        // The 0.2 of the example becomes 0.04 * 2.6 = 0.104.
        u = u * u * (3 - 2 * u);
        uint32_t c = pack(mix(stops[i].c, stops[i + 1].c, u));
        for (int x = 0; x < 8; ++x) tex->at(x, y) = c;
    }
    return tex;
}

// Piles up 4 + variant discs on a flat base, shades them through the mask and outlines the result.
// The variant also seeds the random numbers, so each variant has its own shape. Their draws happen
// in a fixed order, and an extra one would change the puffs after it.
TexturePtr makeCloud(int variant) {
    auto tex = makeTexture(kCloudSize.w, kCloudSize.h);
    Painter p(*tex);
    SeededRandom rng(uint32_t(variant) * 7 + 3);
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    const float base = 112;
    int n = 4 + variant;
    for (int i = 0; i < n; ++i) {
        float t = (float(i) + 0.5f) / float(n);
        float x = 40 + t * 220 + rng.lowRange(-8, 8);
        // The sine makes the middle puffs the largest: before the random part, the four puffs of
        // variant 0 have radii of about 36, 50, 50 and 36.
        float r = 26 + 26 * std::sin(t * kPi) + rng.lowRange(-5, 8);
        puffs.push_back({x, base - r * 0.55f + rng.lowRange(-6, 4), r});
    }
    const Color white = kWhite, under = kCloudUnder;
    for (const Puff& q : puffs) p.fillCircle(q.x, q.y, q.r, white);
    // A rounded bar from y = 86 to 120 fills the gaps between the discs and gives the cloud its
    // level underside.
    p.fillRoundRect(34, base - 26, 232, 34, 17, white);
    // Lower half in a cool shade, top puffs lit.
    p.setMaskToExisting(true);
    // The tint goes from clear at y = 60 to full at y = 140. The light spots come afterwards,
    // otherwise the tint would dull them.
    p.verticalGradient(0, 60, 300, 80, withAlpha(under, 0), withAlpha(under, 1));
    for (const Puff& q : puffs)
        p.fillCircle(q.x - q.r * 0.2f, q.y - q.r * 0.25f, q.r * 0.55f, withAlpha(white, 0.7f));
    p.setMaskToExisting(false);
    // Needs the complete silhouette and goes round it from outside, so the seams between the puffs
    // get no line. The mask must be off for it, as the pixels it fills are empty.
    p.outlineSilhouette(3, kCloudOutline);
    return tex;
}

// First chooses a row of buildings that exactly fills the width, then draws it. Tint 0 uses the
// first colour set and taller buildings, any other value the second.
TexturePtr makeFarCity(int tint) {
    const int W = kFarCitySize.w, H = kFarCitySize.h;
    auto tex = makeTexture(W, H);
    Painter p(*tex);
    const FarCityTone& tone = kFarCity[tint == 0 ? 0 : 1];
    const Color body = tone.body, edge = tone.edge, window = tone.window, lit = tone.lit;
    SeededRandom rng(uint32_t(tint) * 13 + 5);
    struct B {
        float x, w, h;
        int roof;
    };
    std::vector<B> bs;
    // Lays buildings side by side until the tile is full. Widths are whole pixels, so the sum is
    // exact in floats: if x is 1000 and the next width 60, it is cut to 24, x becomes 1024 and the
    // loop ends. The last building can therefore be narrower than 46.
    for (float x = 0; x < float(W);) {
        float w = std::round(rng.lowRange(46, 112));
        if (x + w > float(W)) w = float(W) - x;  // the last one closes the tile
        float h = rng.lowRange(tint == 0 ? 120 : 70, tint == 0 ? 280 : 210);
        bs.push_back({x, w, h, int(rng.next() % 4)});
        x += w;
    }
    auto draw = [&](const B& b, float off) {
        float x = b.x + off, top = float(H) - b.h;
        // Half a pixel of extra width overlaps the neighbour, so no pale hairline shows between
        // two walls.
        p.fillRect(x, top, b.w + 0.5f, b.h, body);
        p.fillRect(x + b.w * 0.78f, top, b.w * 0.22f + 0.5f, b.h, shade(body, 0.93f));
        p.fillRect(x, top, b.w + 0.5f, 3, edge);
        switch (b.roof) {
            case 0:
                p.fillRect(x + b.w * 0.5f - 1.5f, top - 26, 3, 26, body);
                p.fillCircle(x + b.w * 0.5f, top - 27, 2.5f, lit);
                break;
            case 1:
                p.fillRoundRect(x + b.w * 0.2f, top - 18, 22, 18, 4, body);
                p.fillRect(x + b.w * 0.2f + 4, top - 22, 14, 5, body);
                break;
            case 2:
                p.fillPolygon({{x + 4, top}, {x + b.w * 0.5f, top - b.w * 0.3f}, {x + b.w - 4, top}}, body);
                break;
            default:
                p.fillRect(x + 6, top - 10, b.w - 12, 10, body);
                break;
        }
        // Window grid; a few lit.
        SeededRandom wr(uint32_t(b.x * 3 + b.h));
        // The generator for the windows is seeded from the building's own position and height, not
        // from the shifted x, so that its copies at other offsets light the same windows.
        const float ww = 6, wh = 8, gx = 13, gy = 17;
        for (float y = top + 14; y < float(H) - 16; y += gy)
            for (float wx = x + 8; wx + ww < x + b.w - 6; wx += gx) {
                // One draw decides each window: 0 and 1 leave it out, 2 to 8 give a plain one and
                // 9 a lit one, so about a tenth of the grid is lit.
                uint32_t r = wr.next() % 10;
                if (r < 2) continue;
                p.fillRect(wx, y, ww, wh, r == 9 ? lit : window);
            }
    };
    // Each building is also drawn one tile to the left and one to the right. Whatever sticks out
    // over one edge, such as the half pixel or a roof tank, thus comes in again at the other.
    for (const B& b : bs)
        for (float off : {-float(W), 0.f, float(W)}) draw(b, off);
    // Closes the foot of the row, and covers windows whose lower part reaches into the last 16
    // rows.
    p.fillRect(0, float(H) - 16, float(W), 16, body);
    return tex;
}

// ---------------------------------------------------------------- ground

TexturePtr makeGround() {
    // Works from the back: fence, dirt with stains and stones, then the grass over the line where
    // they meet. Each part repeats over the width, by a spacing that divides it, by wrapped noise
    // or by drawing copies a tile apart.
    const int W = kGroundSize.w, H = kGroundSize.h, grassY = RunArt::kGroundGrassY;
    auto tex = makeTexture(W, H);
    Painter p(*tex);
    // Site fence: steel posts every 256 px with mesh panels, rails and orange safety netting.
    const float fenceTop = 26, fenceBot = float(grassY) + 6;
    p.setClip(0, fenceTop, float(W), fenceBot - fenceTop);
    // Two sets of diagonals cross to form the mesh. They start 320 px left of the picture, since
    // the ones leaning right enter it from there. 16 px goes into 1024 exactly 64 times, which
    // lets the mesh tile; the clip trims the round line ends.
    for (int k = -20; k < 100; ++k) {
        float x = float(k) * 16;
        p.line(x, fenceTop, x + (fenceBot - fenceTop), fenceBot, 1.6f, withAlpha(hex(0x8c9399), 0.85f));
        p.line(x + (fenceBot - fenceTop), fenceTop, x, fenceBot, 1.6f, withAlpha(hex(0x8c9399), 0.85f));
    }
    p.clearClip();
    for (int k = 0; k < 4; ++k) {
        float x = float(k) * 256;
        if (k % 2 == 1) {
            // An orange mesh banner on every other panel.
            p.fillRect(x + 20, fenceTop + 20, 216, 34, withAlpha(kSafetyOrange, 0.9f));
            // The threads slant 34 px to the left and begin at the banner's left edge. It takes
            // (216 + 34) / 8, about 32 of them, to fill the banner; the rest of the 40 fall
            // outside the clip.
            p.setClip(x + 20, fenceTop + 20, 216, 34);
            for (int i = 0; i < 40; ++i)
                p.line(x + 20 + float(i) * 8, fenceTop + 20, x + 20 + float(i) * 8 - 34, fenceTop + 54, 1.2f,
                       withAlpha(hex(0xc95a10), 0.8f));
            p.clearClip();
            p.fillRect(x + 20, fenceTop + 20, 216, 3, withAlpha(kWhite, 0.4f));
            p.fillRect(x + 20, fenceTop + 51, 216, 3, withAlpha(hex(0xa54a10), 0.8f));
        }
    }
    for (float y : {fenceTop + 2, fenceBot - 12}) {
        p.fillRect(0, y, float(W), 6, hex(0x9aa2a8));
        p.fillRect(0, y, float(W), 2, hex(0xd0d6da));
        p.fillRect(0, y + 5, float(W), 1.5f, kInkSoft);
    }
    // Five posts for four panels: the ones at x = 0 and x = 1024 are each cut in half and make one
    // whole post where two tiles meet.
    for (int k = 0; k <= 4; ++k) {
        float x = float(k) * 256;
        p.setShading({3, 0}, 0.8f, {2, 0}, 1.2f);
        p.roundRect(x - 7, fenceTop - 8, 14, fenceBot - fenceTop + 12, 4, hex(0xa9b0b6), kInk, kStroke);
        p.clearShading();
        p.roundRect(x - 9, fenceTop - 12, 18, 8, 3, kSignalRed, kInk, 2.5f);
        // Concrete foot.
        p.roundRect(x - 20, fenceBot - 8, 40, 14, 4, hex(0xbdb6aa), kInk, 2.5f);
    }
    // Dirt with darker strata and stones.
    p.verticalGradient(0, float(grassY), float(W), float(H - grassY), kDirtTop, kDirtBottom);
    std::vector<float> n1;
    // Starts 20 px down because the grass band painted later covers the rows above.
    for (int y = grassY + 20; y < H; ++y) {
        tiledNoiseRow(W, y, 26, 13.f, 91, n1);
        for (int x = 0; x < W; ++x) {
            // From 0.58 up the dirt darkens gradually: n = 0.68 mixes in 0.1 * 4 * 0.5 = 0.2 of
            // the dark brown, and from 0.83 on it stays at one half.
            float n = n1[size_t(x)];
            if (n > 0.58f)
                tex->at(x, y) =
                    pack(mix(unpack(tex->at(x, y)), hex(0x5a3820), std::min(1.f, (n - 0.58f) * 4.f) * 0.5f));
        }
    }
    SeededRandom rng(77);
    for (int i = 0; i < 46; ++i) {
        float x = rng.lowRange(0, float(W)), y = rng.lowRange(float(grassY) + 26, float(H) - 8);
        float r = rng.lowRange(3, 10);
        Color stone = mix(hex(0xa89a88), hex(0xd2c6b4), rng.lowUnit());
        // Position, size and colour are drawn before this loop, so the three copies are the same
        // stone, and one that is cut by the left edge continues at the right.
        for (float off : {-float(W), 0.f, float(W)}) {
            p.ellipse(x + off, y, r * 1.3f, r, stone, kDeepBrown, 2);
            p.fillEllipse(x + off - r * 0.3f, y - r * 0.35f, r * 0.5f, r * 0.3f, withAlpha(kWhite, 0.45f));
        }
    }
    // Grass: a bumpy band with blades, periodic in x.
    std::vector<Vec2> grass;
    // The bumps are made of 16 and 37 full waves over the width. Both numbers must be whole, so
    // that the height at x = W equals the one at x = 0 and the line goes on without a step.
    for (int i = 0; i <= 128; ++i) {
        float x = float(i) * float(W) / 128.f;
        float bump =
            4 * std::sin(x / float(W) * 2 * kPi * 16) + 2.5f * std::sin(x / float(W) * 2 * kPi * 37 + 1.3f);
        grass.push_back({x, float(grassY) - 6 + bump});
    }
    // Two corners below the line close the band. They lie 4 px outside the picture, which keeps
    // the slanted ends out of sight.
    grass.push_back({float(W) + 4, float(grassY) + 18});
    grass.push_back({-4, float(grassY) + 18});
    p.polygon(grass, kGrass, kInk, 0);
    // Leaves out those two corners, so the ink follows the bumpy top alone. The polygon itself was
    // drawn with a stroke of 0 for that reason.
    std::vector<Vec2> edge(grass.begin(), grass.end() - 2);
    p.polyline(edge, 3, kInk);
    p.fillRect(0, float(grassY) + 12, float(W), 7, kGrassDark);
    p.fillRect(0, float(grassY) + 18, float(W), 3, kInk);
    for (int i = 0; i < 140; ++i) {
        float x = float(i) * float(W) / 140.f + rng.lowRange(-2, 2);
        float y = float(grassY) + rng.lowRange(-2, 10);
        p.line(x, y, x + rng.lowRange(-3, 3), y - rng.lowRange(5, 11), 2, kGrassBlade);
    }
    return tex;
}

// A single block that does not tile: it has ink on all four sides. The top face takes the first 22
// rows, the hazard stripe the next 16, and the front face the rest. Grain and stains come before
// the outline so that the ink stays even.
TexturePtr makeGroundBase() {
    const int W = kGroundBaseSize.w, H = kGroundBaseSize.h;
    auto tex = Texture::unfilled(W, H);  // the concrete covers it first
    Painter p(*tex);
    const Color concrete = kConcrete;
    // Top face, lit.
    p.fillRect(0, 0, float(W), float(H), concrete);
    p.verticalGradient(0, 22, float(W), float(H - 22), hex(0xbab3a6), hex(0x958d80));
    p.verticalGradient(0, 0, float(W), 22, hex(0xe2dccf), hex(0xd2cbbe));
    // Hazard stripe along the front edge.
    p.setClip(0, 22, float(W), 16);
    p.fillRect(0, 22, float(W), 16, kHazardBlack);
    for (int k = -2; k < W / 32 + 2; ++k) {
        float x = float(k) * 32;
        // The top edge is shifted 16 px over a height of 16, so the stripes stand at 45 degrees,
        // half yellow and half black in each 32 px.
        p.fillPolygon({{x, 38}, {x + 16, 38}, {x + 32, 22}, {x + 16, 22}}, kSafetyYellow);
    }
    p.clearClip();
    p.fillRect(0, 20.5f, float(W), 3, kInk);
    p.fillRect(0, 37, float(W), 3, kInk);
    // Formwork seams and tie holes.
    for (int k = 1; k < 8; ++k) {
        float x = float(k) * 80;
        p.line(x, 42, x, float(H) - 4, 2, withAlpha(kInkSoft, 0.45f));
        p.line(x + 2, 42, x + 2, float(H) - 4, 1.2f, withAlpha(kWhite, 0.25f));
    }
    p.line(0, 120, float(W), 120, 2, withAlpha(kInkSoft, 0.35f));
    for (int k = 0; k < 8; ++k)
        for (float y : {80.f, 160.f}) {
            float x = float(k) * 80 + 40;
            p.fillCircle(x, y, 4, hex(0x6f675c));
            p.fillCircle(x - 1, y - 1, 2, hex(0x4f483f));
            p.fillCircle(x + 1, y + 2, 2, withAlpha(kWhite, 0.25f));
        }
    // Weathering and a few cracks.
    p.grain(0.07f, 501, 3);
    std::vector<float> n1(static_cast<size_t>(W));
    for (int y = 40; y < H; ++y) {
        // Called without a wrap, as this picture is not repeated sideways. A cell is 36 px wide
        // and 18 px high, so the stains come out wider than tall. The rows start at 40, just under
        // the ink line of the hazard stripe.
        Painter::noiseRow(0, float(y) / 18.f, 1.f / 36.f, W, 502, n1.data());
        for (int x = 0; x < W; ++x) {
            float n = n1[size_t(x)];
            if (n > 0.68f)
                tex->at(x, y) = pack(mix(unpack(tex->at(x, y)), hex(0x7e766a), (n - 0.68f) * 1.6f));
        }
    }
    p.polyline({{140, 42}, {146, 60}, {142, 74}, {150, 92}}, 1.6f, withAlpha(kInk, 0.5f));
    p.polyline({{470, 200}, {474, 182}, {468, 170}, {476, 150}}, 1.6f, withAlpha(kInk, 0.5f));
    // Outline: sides and bottom.
    p.fillRect(0, 0, 3, float(H), kInk);
    p.fillRect(float(W) - 3, 0, 3, float(H), kInk);
    p.fillRect(0, 0, float(W), 3, kInk);
    p.fillRect(0, float(H) - 3, float(W), 3, kInk);
    p.fillRect(3, 3, float(W) - 6, 2, withAlpha(kWhite, 0.6f));
    return tex;
}

// ---------------------------------------------------------------- title

void drawGirderBar(Painter& p, float x, float y, float w, float h) {
    const Color red = hex(0xe0562a);
    p.setShading({0, 4}, 0.8f, {0, 3}, 1.2f);
    p.roundRect(x, y, w, h, 6, red, kInk, 5);
    p.clearShading();
    p.fillRect(x + 5, y + h * 0.28f, w - 10, 4, withAlpha(kInk, 0.8f));
    p.fillRect(x + 5, y + h * 0.72f - 4, w - 10, 4, withAlpha(kInk, 0.8f));
    p.fillRect(x + 8, y + 6, w - 16, 4, withAlpha(kWhite, 0.4f));
    // Rivets 36 px apart, beginning 24 px from the left end and stopping before the last 16 px.
    // The title's bar, 680 px wide from x = 110, gets 18 of them, at x = 134 to 746.
    for (float rx = x + 24; rx < x + w - 16; rx += 36) {
        rivet(p, rx, y + h * 0.5f, 5, kPrimerLight);
    }
}

// Text in a given face, centred on cx at the baseline (the painter's own text is the body font).
void faceText(Painter& p, const eng::Font& font, std::string_view s, float cx, float baseline, float size,
              Color c) {
    // The origin is rounded to whole pixels because blendPixel takes whole pixels: a text 101 px
    // wide centred on 450 would start at 399.5 and starts at 400.
    const int ox = int(std::lround(cx - font.measure(s, size) / 2)), oy = int(std::lround(baseline));
    font.rasterize(s, size, [&](int x, int y, float coverage) { p.blendPixel(ox + x, oy + y, c, coverage); });
}

// Builds the title from separate layers, as the mask and the outline act on a whole image. Each
// word is coloured on a layer of its own, both are gathered in `letters` and outlined there, and
// the result is laid over the girder. The shadow comes last and so falls from girder and lettering
// alike.
TexturePtr makeLogo() {
    const int W = kLogoSize.w, H = kLogoSize.h;
    auto tex = makeTexture(W, H);
    // The display face: rounded and heavy.
    auto font = eng::displayFont();
    Painter p(*tex);
    drawGirderBar(p, 110, 330, 680, 56);
    // Posts of the girder: two little bolts plates at the ends.
    hexBolt(p, 140, 358, 9, kSteelLight);
    hexBolt(p, 760, 358, 9, kSteelLight);
    // Lettering on its own layer: gradient fill, light rim, thick dark outline.
    Texture letters(W, H);
    Painter lp(letters);
    struct Line {
        const char* text;
        float size, baseline;
        Color top, bottom;
    };
    const Line lines[2] = {{"Tovik's", 170, 160, hex(0xffb347), hex(0xf06a1e)},
                           {"Tower", 230, 322, hex(0xffe35a), hex(0xffb21a)}};
    for (const Line& ln : lines) {
        // Without a display font the lettering is left out and the title is the bare girder.
        if (!font) break;
        // Each line on its own layer, so its gradient stays on its letters.
        Texture layer(W, H);
        Painter q(layer);
        // Letter by letter on a gentle wave.
        std::string s = ln.text;
        // The letters are set one by one with 4 px between them, so the width of the line is the
        // text plus the gaps: five letters have four gaps, 16 px more. The line is centred by this
        // sum.
        float total = font->measure(s, ln.size) + float(s.size() - 1) * 4;
        float x = float(W) / 2 - total / 2;
        for (size_t i = 0; i < s.size(); ++i) {
            std::string ch = s.substr(i, 1);
            float w = font->measure(ch, ln.size);
            // Shifts each letter by up to 6 px up or down. 1.3 radians per letter make a wave of
            // almost five letters, and the size serves as its phase, so the two lines do not move
            // in step.
            float lift = 6 * std::sin(float(i) * 1.3f + ln.size);
            faceText(q, *font, ch, x + w / 2, ln.baseline + lift, ln.size, kWhite);
            x += w + 4;
        }
        q.setMaskToExisting(true);
        // The gradient spans the height of the letters, measured from the baseline: for size 230
        // and baseline 322 it runs from about y = 143 to 327.
        q.verticalGradient(0, ln.baseline - ln.size * 0.78f, float(W), ln.size * 0.8f, ln.top, ln.bottom);
        // Glossy highlight on the upper part of the letters.
        q.fillRect(0, ln.baseline - ln.size * 0.74f, float(W), ln.size * 0.17f, withAlpha(kWhite, 0.35f));
        q.setMaskToExisting(false);
        lp.blit(layer, 0, 0);
    }
    // From the letters outwards: 9 px of ink, 6 px of cream and 3 px of ink, 18 px in all. Both
    // words are already on this layer, so where they come close they share one outline.
    lp.outlineSilhouette({{9, kInk}, {6, hex(0xfff6e0)}, {3, kInk}});
    p.blit(letters, 0, 0);
    p.dropShadow(0, 10, 10, withAlpha(kInk, 0.45f));
    return tex;
}

// ---------------------------------------------------------------- height meter

TexturePtr makeHeightMeter() {
    auto tex = makeTexture(kMeterSize.w, kMeterSize.h);
    Painter p(*tex);
    // A yellow steel rule with dark edges; no end caps so it tiles in y.
    p.fillRect(18, 0, 3, 1024, kInk);
    // The face fills the 54 px between the two ink lines, from x = 21 to 75. The marks in
    // makeHeightMarks start at the same x = 21, so both functions must agree on it.
    p.fillRect(75, 0, 3, 1024, kInk);
    p.horizontalGradient(21, 0, 54, 1024, hex(0xffd84a), hex(0xf2a81a));
    p.fillRect(24, 0, 6, 1024, withAlpha(kWhite, 0.35f));
    p.fillRect(66, 0, 6, 1024, withAlpha(hex(0xb06a10), 0.3f));
    // Rivets every 128 px keep the period.
    for (int i = 0; i < 8; ++i) rivet(p, 64, 64 + float(i) * 128, 4, hex(0xf7c23a));
    p.grain(0.05f, 611, 3);
    return tex;
}

// Draws the ticks alone on a clear texture of the meter's size, so one rule can carry either
// scale. `major` is the distance between long ticks in pixels, and each of these steps is divided
// into `minors` equal parts.
TexturePtr makeHeightMarks(bool feet) {
    auto tex = makeTexture(kMeterSize.w, kMeterSize.h);
    Painter p(*tex);
    const float major = feet ? RunArt::kFootTick : RunArt::kMetreTick;
    const int minors = feet ? 2 : 5;  // feet: a half tick at 5 ft; metres: one per metre
    // `count` times `major` has to reach 1024, or the lower end of the scale stays empty. Ticks
    // beyond the bottom simply fall outside the texture.
    const int count = feet ? 21 : 13;
    for (int i = 0; i < count; ++i) {
        float y0 = float(i) * major;
        for (int m = 0; m < minors; ++m) {
            float y = y0 + float(m) * major / float(minors);
            // The first tick of each step is the long one, with a width of 5 px and a round end;
            // the others are shorter, 3 px wide and slightly transparent.
            float len = m == 0 ? 38.f : (feet ? 24.f : 16.f);
            float w = m == 0 ? 5.f : 3.f;
            Color c = m == 0 ? kInk : withAlpha(kInk, 0.85f);
            p.fillRect(21, y - w / 2, len, w, c);
            if (m == 0) p.fillCircle(21 + len, y, w / 2, c);
        }
    }
    // The tick at row 0 continues at row 1024: draw its lower half at the bottom too.
    p.fillRect(21, 1024 - 2.5f, 38, 2.5f, kInk);
    return tex;
}

// Legs and far arm are painted anew for the pose; the finished upper body is then copied over
// them, which hides the hips just as drawing it in place would.
TexturePtr heroFrame(const Look& look, const Texture& upper, int pose) {
    auto t = makeTexture(RunArt::kFrameWidth, RunArt::kFrameHeight);
    Painter p(*t);
    drawLowerBody(p, look, pose);
    p.blit(upper, 0, 0);
    return t;
}

// The walk frames of a skin, then its idle frame.
std::vector<TexturePtr> skinFrames(int skin) {
    // The upper body is painted once and reused in each frame. It lives on its own texture because
    // the legs, which change, have to lie beneath it.
    const Look look = lookOf(skin);
    Texture upper(RunArt::kFrameWidth, RunArt::kFrameHeight);
    {
        Painter p(upper);
        drawUpperBody(p, look);
    }
    std::vector<TexturePtr> frames;
    // The loop runs one past the walk frames, and that last number is the idle pose. drawLowerBody
    // has four walking poses, 0 to 3, so this holds for kWalkFrames = 4.
    for (int f = 0; f <= RunArt::kWalkFrames; ++f) frames.push_back(heroFrame(look, upper, f));
    return frames;
}

// The drawings of the skins, items and skies, under the ids the scene data gives them. A
// look number picks the drawing in its function (lookOf, drawItem, makeSky).
struct Drawing {
    const char* id;
    int look;
};
constexpr Drawing kSkinDrawings[] = {{"tovik", 0}, {"engineer", 1}, {"zombie", 2},
                                     {"ninja", 3}, {"robot", 4},    {"superTovik", 5}};
struct ItemDrawing {
    const char* id;
    int type, look;  // the slot it is drawn for, and the drawing within it
};
constexpr ItemDrawing kItemDrawings[] = {
    {"drill", 0, 0},        {"trophyDrill", 0, 1}, {"zombieDrill", 0, 2}, {"flameDrill", 0, 3},
    {"crystalDrill", 0, 4}, {"hardHat", 1, 0},     {"cap", 1, 1},         {"crown", 1, 2},
    {"topHat", 1, 3},       {"zombieBrain", 1, 4}, {"sunglasses", 2, 0},  {"goggles", 2, 1},
    {"moustache", 2, 2},    {"bandage", 2, 3},     {"clownNose", 2, 4},   {"toolBag", 3, 0},
    {"cape", 3, 1},         {"jetpack", 3, 2},     {"scarf", 3, 3},       {"zombieBones", 3, 4},
};
constexpr Drawing kSkyDrawings[] = {{"day", 0}, {"sunset", 1}, {"night", 2}};

}  // namespace

// Registers each picture and fills `a` with the textures the plan returns. The size given to the
// plan comes from the same constants the drawing function uses, and the two have to stay equal.
// Names are made of "run.", the family and a number or id, for example "run.block.0".
void planRunArt(RunArt& a, ArtPlan& plan) {
    const std::string run = "run.";
    // The number becomes a Girder, so the order of that enum is the order of the rows: steel,
    // hazard, primer.
    for (int k = 0; k < RunArt::kBlockTextures; ++k)
        a.blocks[size_t(k)] =
            plan.add(run + "block." + std::to_string(k), {RunArt::kBlockWidth, RunArt::kBlockHeight},
                     [k] { return makeBlock(Girder(k)); });
    for (const Drawing& d : kSkinDrawings) {
        // A copy for the closure to capture by value. The plan may run the closure after this loop
        // and even this function have ended, when a reference would point to nothing.
        const int s = d.look;
        RunArt::Skin& sk = a.skins[d.id];
        // The walk frames, then the idle one: they share the upper body.
        const std::vector<TexturePtr> frames =
            plan.addGroup(run + "skin." + d.id, std::vector<PictureSize>(RunArt::kWalkFrames + 1, kFrameSize),
                          [s] { return skinFrames(s); });
        // Relies on the order in which skinFrames returns its pictures: the walk first, the idle
        // frame at the very end.
        std::copy(frames.begin(), frames.begin() + RunArt::kWalkFrames, sk.walk.begin());
        sk.idle = frames.back();
        // The same textures again, not new ones: the idle frame, then the four walk frames by
        // number, which again assumes that there are four.
        sk.preview = {sk.idle, sk.walk[0], sk.walk[1], sk.walk[2], sk.walk[3]};
        // Taken from the skin's table and not from the picture, so it is known before anything has
        // been drawn.
        sk.footY = lookOf(s).footY;
    }
    for (const ItemDrawing& d : kItemDrawings) {
        const int t = d.type, i = d.look;
        // Sprite and icon form one group because makeItem produces them together. The closure must
        // return them in the order of the sizes given here, sprite first.
        const std::vector<TexturePtr> both =
            plan.addGroup(run + "item." + d.id, {kFrameSize, kIconSize}, [t, i] {
                RunArt::Item item = makeItem(t, i);
                return std::vector<TexturePtr>{item.sprite, item.icon};
            });
        a.items[d.id] = {t, both[0], both[1]};
    }
    for (int i = 0; i < 2; ++i) {
        a.planes[size_t(i)] =
            plan.add(run + "plane." + std::to_string(i), kPlaneSize, [i] { return makePlane(i); });
        a.zeppelins[size_t(i)] =
            plan.add(run + "zeppelin." + std::to_string(i), kZeppelinSize, [i] { return makeZeppelin(i); });
    }
    for (const Drawing& d : kSkyDrawings) {
        const int k = d.look;
        a.skies[d.id] = plan.add(run + "sky." + d.id, kSkySize, [k] { return makeSky(k); });
    }
    for (int i = 0; i < 3; ++i)
        a.clouds[size_t(i)] =
            plan.add(run + "cloud." + std::to_string(i), kCloudSize, [i] { return makeCloud(i); });
    for (int i = 0; i < 2; ++i)
        a.farCity[size_t(i)] =
            plan.add(run + "farCity." + std::to_string(i), kFarCitySize, [i] { return makeFarCity(i); });
    a.ground = plan.add(run + "ground", kGroundSize, makeGround);
    a.groundBase = plan.add(run + "groundBase", kGroundBaseSize, makeGroundBase);
    a.logo = plan.add(run + "logo", kLogoSize, makeLogo, true);
    a.heightMeter = plan.add(run + "heightMeter", kMeterSize, makeHeightMeter);
    // Index 0 holds the marks in metres and index 1 those in feet.
    for (int i = 0; i < 2; ++i)
        a.heightMarks[size_t(i)] = plan.add(run + "heightMarks." + std::to_string(i), kMeterSize,
                                            [i] { return makeHeightMarks(i == 1); });
}

// Plans everything, then draws everything, so the pictures are ready when it returns. Code that
// wants to share one plan with other art can call planRunArt with its own and draw later.
RunArt makeRunArt() {
    RunArt a;
    ArtPlan plan;
    planRunArt(a, plan);
    plan.drawAll();
    return a;
}

}  // namespace art
