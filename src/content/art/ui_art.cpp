/*
 * Paints the game's interface pictures in code: panels, ribbons, buttons, icons, chests, switches
 * and decorations. A make function creates a texture of a fixed size, draws into it with a Painter
 * in back-to-front order and returns it; symmetric pictures paint one part and then copy pixels
 * for the rest. planUiArt registers these functions under "ui." names together with their sizes
 * and stores the results in a UiArt, and makeUiArt does that and then runs the plan. The drawing
 * functions share nothing but constants, so none depends on another having run first.
 */
#include "content/art/ui_art.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/art/painter.h"
#include "content/art/palette.h"

namespace art {
namespace {

using eng::Color;
using eng::Texture;
using eng::TexturePtr;
using eng::Vec2;

constexpr float kPi = 3.14159265358979f;

// These sizes are used twice, by the make function that creates the texture and by planUiArt when
// it registers the picture, so a change here keeps both in step. The drawing coordinates are plain
// numbers for exactly these sizes and don't scale along, so a new size also means reworking the
// matching make function.
constexpr PictureSize kPanelSize{256, 256}, kHeaderRibbonSize{512, 140}, kHighscoreRibbonSize{700, 160};
constexpr PictureSize kButtonSize{256, 160}, kRoundButtonSize{200, 200}, kIconSize{160, 160},
    kChestSize{320, 280};
constexpr PictureSize kSwitchSize{220, 110}, kLightRaysSize{600, 600}, kTabSize{220, 120},
    kShopCardSize{300, 380};
constexpr PictureSize kPerfectBurstSize{500, 180};
using namespace palette;

const ButtonTone& buttonTone(int color) {
    switch (color) {
        case UiArt::kGreen:
            return kGreenButton;
        case UiArt::kYellow:
            return kYellowButton;
        case UiArt::kBlue:
            return kBlueButton;
        case UiArt::kRed:
            return kRedButton;
        // Grey has no case of its own: kGrey and any unknown value land here, so a tone is
        // returned for whatever number comes in.
        default:
            return kGreyButton;
    }
}

// Pixel helpers. Most of these pictures are symmetric and 9-slice stretchable, so only the
// left part is painted (under a clip) and the rest is copied: the middle columns repeat
// the last painted one and the right half mirrors the left.
void mirrorLeftToRight(Texture& t) {
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels.data() + size_t(y) * size_t(t.width);
        // Stops at half the width, so pixels already written on the right are never read back as a
        // source. With an odd width the middle column keeps what it has.
        for (int x = 0; x < t.width / 2; ++x) row[t.width - 1 - x] = row[x];
    }
}
// Copies whole rows from the top half over the bottom half, so the top must be finished by then.
// With an odd height the middle row stays as painted.
void mirrorTopToBottom(Texture& t) {
    for (int y = 0; y < t.height / 2; ++y)
        std::memcpy(t.pixels.data() + size_t(t.height - 1 - y) * size_t(t.width),
                    t.pixels.data() + size_t(y) * size_t(t.width), size_t(t.width) * sizeof(uint32_t));
}
// Columns [x0, x1) become copies of column x0 - 1.
void repeatColumn(Texture& t, int x0, int x1) {
    // x0 must be at least 1, because column x0 - 1 is the source. If x0 is not less than x1
    // nothing changes, which paintSymmetric relies on when the left half was painted completely.
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels.data() + size_t(y) * size_t(t.width);
        for (int x = x0; x < x1; ++x) row[x] = row[x0 - 1];
    }
}
// Paints the left `edge` columns with `paint`, repeats the last one to the middle and
// mirrors: for symmetric pictures whose middle is uniform along x.
template <class F>
void paintSymmetric(Texture& t, Painter& p, int edge, F&& paint) {
    // Edge must lie beyond the last detail that varies along x, such as a rounded corner, since
    // the column just before it gets stretched. For a panel 256 wide with edge 72, columns 0 to 71
    // are painted, 72 to 127 repeat column 71, and 128 to 255 mirror 127 down to 0. The clip also
    // cuts off shapes that run further right, so the paint code may use full-width coordinates.
    p.setClip(0, 0, float(edge), float(t.height));
    paint();
    p.clearClip();
    // Must come before the mirroring, which copies these middle columns to the right half.
    // Rounding the half width up covers the centre column of an odd width.
    repeatColumn(t, edge, (t.width + 1) / 2);
    mirrorLeftToRight(t);
}

// A stroke along a path, as one round-capped segment per step (cheap for the painter,
// whose cost follows each segment's bounds).
void strokePath(Painter& p, const std::vector<Vec2>& pts, float width, Color c, bool closed = false) {
    // A path with fewer than two points draws nothing. The round caps of neighbouring segments
    // overlap, which fills the gaps at the bends.
    for (size_t i = 1; i < pts.size(); ++i) p.line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width, c);
    // The closing segment needs at least three points; with two it would only retrace the first
    // segment.
    if (closed && pts.size() > 2) p.line(pts.back().x, pts.back().y, pts[0].x, pts[0].y, width, c);
}

// Outline of a rounded rect without a fill (the stroke lies inside the edge).
void strokeRoundRect(Painter& p, float x, float y, float w, float h, float r, float width, Color c) {
    const float i = width / 2;
    // Moves the outline inward by half the stroke, so that lines drawn on it reach exactly to the
    // given edge. For x 18, w 220, r 34 and width 3 the centre line starts at 19.5, is 217 wide
    // and has radius 32.5. A radius smaller than half the stroke becomes 0 instead of negative.
    x += i, y += i, w -= width, h -= width, r = std::fmax(r - i, 0.f);
    p.line(x + r, y, x + w - r, y, width, c);
    p.line(x + r, y + h, x + w - r, y + h, width, c);
    p.line(x, y + r, x, y + h - r, width, c);
    p.line(x + w, y + r, x + w, y + h - r, width, c);
    // Corner centres in the order top left, top right, bottom right, bottom left. The start angle
    // below depends on this order.
    const float cx[4] = {x + r, x + w - r, x + w - r, x + r}, cy[4] = {y + r, y + r, y + h - r, y + h - r};
    for (int k = 0; k < 4; ++k) {
        // With y pointing down, angles grow clockwise. Corner 0 runs from pi to 1.5 pi, which is
        // the top left quarter, and each later corner starts a quarter turn further on.
        const float a0 = kPi * 0.5f * float(k + 2);
        strokePath(p, arcPoints(cx[k], cy[k], r, a0, a0 + kPi * 0.5f, 6), width, c);
    }
}

// A soft shadow under a rounded rect: a few translucent layers.
void softShadow(Painter& p, float x, float y, float w, float h, float r, float dy, float strength) {
    for (int k = 0; k < 3; ++k) {
        const float g = 2.f * float(k);
        // The layers keep their top at y + dy and grow sideways and downward: by 0, 1 and 2 px at
        // each side and by 0, 2 and 4 px at the bottom. Their alpha falls to a half and a third of
        // the strength, so a strength of 0.14 gives 0.14, 0.07 and about 0.047, and the shadow
        // fades outward.
        p.fillRoundRect(x - g * 0.5f, y + dy - g * 0.5f + float(k), w + g, h + g, r + g,
                        withAlpha(kInk, strength / float(k + 1)));
    }
}

// A shape with rounded corners: the polygon, thickened by a round stroke so its corners
// are round, with an outline of `stroke` px.
void roundPolygon(Painter& p, const std::vector<Vec2>& pts, float r, Color fill, float stroke) {
    // The points describe the inner skeleton, and the finished shape reaches r + stroke beyond
    // them. For r 8 and stroke 6 the ink line is 28 wide and reaches 14 px out, the fill line is
    // 16 wide and reaches 8, and 6 px of ink remain visible. Both ink steps come before both fill
    // steps, otherwise ink would cover the fill.
    strokePath(p, pts, 2 * (r + stroke), kInk, true);
    p.fillPolygon(pts, kInk);
    strokePath(p, pts, 2 * r, fill, true);
    p.fillPolygon(pts, fill);
}

// Turns points around (cx, cy). With y pointing down a positive angle turns clockwise: the arrow
// tip (134, 80) turned by pi / 2 around (80, 80) ends up at (80, 134), pointing down.
std::vector<Vec2> rotated(const std::vector<Vec2>& pts, float cx, float cy, float angle) {
    std::vector<Vec2> out;
    const float c = std::cos(angle), s = std::sin(angle);
    for (Vec2 v : pts) {
        const float x = v.x - cx, y = v.y - cy;
        out.push_back({cx + x * c - y * s, cy + x * s + y * c});
    }
    return out;
}

// Returns 2 * n points that alternate between the outer and inner radius, starting with an outer
// tip straight up. Five points give ten corners, 36 degrees apart. sx squeezes the star along x
// alone, which coinFace uses to turn the star together with the coin.
std::vector<Vec2> starPoints(float cx, float cy, float rOut, float rIn, int n, float sx = 1.f) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const float a = -kPi / 2 + float(i) * kPi / float(n);
        const float r = (i % 2 == 0) ? rOut : rIn;
        pts.push_back({cx + std::cos(a) * r * sx, cy + std::sin(a) * r});
    }
    return pts;
}

// Icons whose parts are drawn without outlines get one unified outer outline.
void finishIcon(Painter& p, float outline = 6) {
    // An outline of 0 leaves the picture untouched, which is what icons pass when their parts
    // already carry ink edges. The outline follows whatever has been painted so far, so this
    // belongs after the last part that should lie inside it.
    if (outline > 0) p.outlineSilhouette(outline, kInk);
}

// A thick stroke with an ink edge (for glyph strokes such as waves, arrows and X's).
void inkStroke(Painter& p, const std::vector<Vec2>& pts, float width, Color c) {
    // The extra 12 px leave 6 px of ink on either side of the coloured stroke. The whole ink path
    // is drawn first, so no ink cap cuts across the colour at a bend.
    strokePath(p, pts, width + 12, kInk);
    strokePath(p, pts, width, c);
}

// The bar across the "off" versions of the music and click icons. It has its own ink edge, so it
// must be drawn after outlineSilhouette, or the outline would be wrapped around it as well.
void slash(Painter& p) {
    p.line(34, 34, 126, 126, 30, kInk);
    p.line(34, 34, 126, 126, 17, kAlertRed);
    p.line(40, 38, 120, 118, 5, withAlpha(kWhite, 0.35f));
}

// ---------------------------------------------------------------------------------------
// Panels, ribbons, buttons

TexturePtr makePanel(bool dark) {
    TexturePtr tex = makeTexture(kPanelSize.w, kPanelSize.h);
    Painter p(*tex);
    // The corners have radius 44 and start at x 8, so they end at x 52, and the widest shadow
    // layer ends its corner at 54. From there to the edge at 72 the picture is uniform along x and
    // column 71 can be repeated.
    paintSymmetric(*tex, p, 72, [&] {
        softShadow(p, 8, 6, 240, 236, 44, 6, 0.14f);
        if (dark) {
            p.roundRect(8, 6, 240, 236, 44, withAlpha(kOverlay, 0.92f), kOverlayEdge, 5);
            strokeRoundRect(p, 16, 14, 224, 220, 36, 2.5f, withAlpha(kOverlayLine, 0.35f));
            p.verticalGradient(16, 14, 224, 50, withAlpha(kWhite, 0.12f), withAlpha(kWhite, 0.f), 36);
        } else {
            p.roundRect(8, 6, 240, 236, 44, kPanelCream, kInk, 6);
            // Sits inside the 6 px outline: x 14 is 8 + 6, width 228 is 240 - 12, radius 38 is 44
            // - 6, and the bottom at 194 + 42 = 236 is 6 px above the panel's edge at 242. A
            // change of the outline width has to be carried through to these numbers.
            p.verticalGradient(14, 194, 228, 42, withAlpha(kPanelShade, 0.f), withAlpha(kPanelShade, 0.9f),
                               38);
            strokeRoundRect(p, 18, 16, 220, 216, 34, 3, kPanelLine);
            p.verticalGradient(21, 19, 214, 34, withAlpha(kWhite, 0.9f), withAlpha(kWhite, 0.f), 30);
        }
    });
    return tex;
}

// Ribbon with folded tails behind both ends; the middle stretches in x. Paints the left
// half (the caller mirrors it).
void ribbon(Painter& p, float w, float h, Color face, Color faceTop, Color tail, Color trim) {
    // The heights are fractions of h, so that both ribbons share the same shape. For h 140 the
    // band runs from 19.6 to 103.6 and the tails from 47.6 to 131.6, hanging below the band.
    const float bandTop = h * 0.14f, bandBottom = h * 0.74f;
    const float tailTop = h * 0.34f, tailBottom = h * 0.94f;
    // The band starts here, and the tail reaches 40 px further right behind it. For w 512 that is
    // 46 and 86, so the edge the caller gives to paintSymmetric must lie to the right of 86, or
    // the tail's end would be smeared over the middle.
    const float inset = w * 0.09f;
    const std::vector<Vec2> tailShape = {{4, tailTop},
                                         {inset + 40, tailTop},
                                         {inset + 40, tailBottom},
                                         {4, tailBottom},
                                         {inset * 0.55f, (tailTop + tailBottom) / 2}};
    // Shadow, then the tail with its V notch and the dark fold joining it to the band.
    std::vector<Vec2> shadowTail = tailShape;
    for (Vec2& v : shadowTail) v.y += 6;
    p.fillPolygon(shadowTail, withAlpha(kInk, 0.3f));
    p.fillRoundRect(inset, bandTop + 6, w, bandBottom - bandTop, 12, withAlpha(kInk, 0.3f));
    p.polygon(tailShape, tail, kInk, 5);
    // The fold is a dark triangle between the band's lower edge and the tail's bottom. It starts 4
    // px above the band's bottom, so the band drawn next overlaps it and no gap shows.
    p.polygon({{inset, bandBottom - 4}, {inset + 40, bandBottom - 4}, {inset + 40, tailBottom}},
              shade(tail, 0.6f), kInk, 5);
    // The band is w wide although it starts at inset, so it runs past the right side of the
    // picture. The clip cuts it off, which keeps its right corners and right outline out of the
    // painted columns.
    p.roundRect(inset, bandTop, w, bandBottom - bandTop, 12, face, kInk, 6);
    p.verticalGradient(inset + 6, bandTop + 6, w, (bandBottom - bandTop) * 0.45f, faceTop,
                       withAlpha(faceTop, 0.f), 6);
    p.fillRect(inset + 6, bandTop + 10, w, 4, withAlpha(trim, 0.9f));
    p.fillRect(inset + 6, bandBottom - 14, w, 4, withAlpha(trim, 0.9f));
    p.fillRect(inset + 6, bandBottom - 10, w, 4, withAlpha(kInk, 0.18f));
}

TexturePtr makeHeaderRibbon() {
    TexturePtr tex = makeTexture(kHeaderRibbonSize.w, kHeaderRibbonSize.h);
    Painter p(*tex);
    paintSymmetric(*tex, p, UiArt::kRibbonBorder + 10, [&] {
        ribbon(p, 512, 140, kRibbonRed, withAlpha(kRibbonRedTop, 0.9f), kRibbonRedTail, kRibbonRedTrim);
    });
    return tex;
}

TexturePtr makeHighscoreRibbon() {
    TexturePtr tex = makeTexture(kHighscoreRibbonSize.w, kHighscoreRibbonSize.h);
    Painter p(*tex);
    // The edge has to lie beyond the stars as well as the tail: the second star is centred at 132
    // with radius 12, so it reaches about 144 plus its outline. A star crossing the edge would be
    // drawn out into streaks.
    paintSymmetric(*tex, p, UiArt::kHighscoreBorder + 10, [&] {
        ribbon(p, 700, 160, kRibbonGold, withAlpha(kGoldPale, 0.95f), kRibbonGoldTail, kLightCream);
        // Stars on the ends, inside the fixed borders.
        p.polygon(starPoints(100, 70, 24, 10, 5), Color::rgb8(255, 250, 230), kInk, 4);
        p.polygon(starPoints(132, 50, 12, 5, 5), Color::rgb8(255, 250, 230), kInk, 3);
    });
    return tex;
}

TexturePtr makeButton(int color, bool pressed) {
    TexturePtr tex = makeTexture(kButtonSize.w, kButtonSize.h);
    Painter p(*tex);
    const ButtonTone& t = buttonTone(color);
    // Pressing moves the face down by this amount while the bottom of the button stays in place,
    // so the lip below the face gets thinner. The picture size is the same in both states, and the
    // two can be swapped without moving anything on screen.
    const float drop = pressed ? float(UiArt::kButtonPressDrop) : 0.f;
    const float dim = pressed ? 0.9f : 1.f;
    paintSymmetric(*tex, p, 72, [&] {
        p.fillRoundRect(8, 16 + drop * 0.6f, 240, 140 - drop * 0.6f, 44,
                        withAlpha(kInk, pressed ? 0.2f : 0.3f));
        // Top and height change in opposite directions: 4 + drop plus 142 - drop always ends at
        // 146.
        p.roundRect(4, 4 + drop, 248, 142 - drop, 44, t.lip, kInk, 5);
        // The face is 118 high and ends at 127 + drop. What is left down to the bottom edge at 146
        // shows the lip and its outline, 19 px when released and 19 - drop when pressed.
        p.verticalGradient(9, 9 + drop, 238, 118, shade(t.top, dim), shade(t.bottom, dim), 39);
        p.fillRect(20, 125 + drop, 216, 2, withAlpha(kInk, 0.25f));
        p.fillRoundRect(24, 16 + drop, 208, 30, 15, withAlpha(kWhite, pressed ? 0.22f : 0.35f));
    });
    // Painted after the mirroring, so the highlight appears only at the left. It spans x 27 to 45,
    // within the 72 columns at the left that are not stretched.
    p.fillEllipse(36, 38 + drop, 9, 6, withAlpha(kWhite, 0.6f));
    return tex;
}

TexturePtr makeRoundButton(int color, bool pressed) {
    TexturePtr tex = makeTexture(kRoundButtonSize.w, kRoundButtonSize.h);
    Painter p(*tex);
    const ButtonTone& t = buttonTone(color);
    const float drop = pressed ? float(UiArt::kRoundPressDrop) : 0.f;
    const float dim = pressed ? 0.9f : 1.f;
    // An edge of 100 is half of the 200 px width, so no column is repeated and the painted half is
    // simply mirrored. A circle has no uniform middle that could be stretched.
    paintSymmetric(*tex, p, 100, [&] {
        p.fillCircle(100, 112, 88, withAlpha(kInk, pressed ? 0.2f : 0.3f));
        // Two ink discs, one that moves with the face and one fixed at y 104, together form the
        // outline around face and lip.
        p.fillCircle(100, 94 + drop, 90, kInk);
        p.fillCircle(100, 104, 90, kInk);
        p.fillCircle(100, 104, 85, t.lip);
        // A 170 px square with corner radius 85 is a disc, centred at (100, 94 + drop). The lip
        // disc below has the same radius and its centre at 104, so 10 - drop px of lip show at the
        // bottom.
        p.verticalGradient(15, 9 + drop, 170, 170, shade(t.top, dim), shade(t.bottom, dim), 85);
        p.fillEllipse(100, 46 + drop, 58, 22, withAlpha(kWhite, pressed ? 0.22f : 0.35f));
    });
    p.fillEllipse(60, 58 + drop, 9, 6, withAlpha(kWhite, 0.6f));
    return tex;
}

// ---------------------------------------------------------------------------------------
// Icons (160 x 160)

void coinFace(Painter& p, float cx, float cy, float r, float turn) {
    // turn: cosine of the coin's angle; its size is the apparent width (1 = facing, 0 = edge
    // on) and its sign says on which side the rim shows.
    const float sx = std::fabs(turn);
    // Keeps at least 1 px of half width, so a coin seen exactly edge on still has a face to draw.
    const float rx = std::fmax(r * sx, 1.f);
    // The visible thickness grows from 0 when facing to 12 px when edge on, and its sign decides
    // the side. For turn 0.5 and r 62, rx is 31 and edge is 6: the face moves 3 px left and the
    // back 3 px right of cx. With turn -0.5 the two change sides.
    const float edge = (1.f - sx) * 12.f * (turn < 0 ? -1.f : 1.f);
    // Outline: the whole silhouette (face and edge) drawn larger in ink first.
    p.fillEllipse(cx - edge * 0.5f, cy, rx + 6, r + 6, kInk);
    // A thickness of half a pixel or less would not be noticeable, so the face's own ellipse is
    // enough. Otherwise a second ellipse and a rectangle between the two centres complete the
    // outline.
    if (std::fabs(edge) > 0.5f) {
        p.fillEllipse(cx + edge * 0.5f, cy, rx + 6, r + 6, kInk);
        p.fillRect(cx - std::fabs(edge) * 0.5f, cy - r - 6, std::fabs(edge), 2 * r + 12, kInk);
    }
    if (std::fabs(edge) > 0.5f) {
        p.fillEllipse(cx + edge * 0.5f, cy, rx + 1, r, kGoldDark);
        // The rectangle joins the back ellipse to the middle of the coin. edge may be negative, so
        // fmin picks the left side and fabs keeps the width positive.
        p.fillRect(std::fmin(cx, cx + edge * 0.5f), cy - r, std::fabs(edge) * 0.5f, 2 * r, kGoldDark);
    }
    p.fillEllipse(cx - edge * 0.5f, cy, rx, r, kGold);
    p.fillEllipse(cx - edge * 0.5f, cy, rx * 0.74f, r * 0.74f, Color::rgb8(246, 176, 40));
    p.fillEllipse(cx - edge * 0.5f, cy + 2, rx * 0.68f, r * 0.68f, Color::rgb8(255, 216, 90));
    // Below a quarter of the full width the star would be an unreadable sliver, so it is left out.
    // Otherwise sx narrows it as much as the face, and the darker copy 2 px lower gives it a
    // raised look.
    if (sx > 0.25f) {
        p.fillPolygon(starPoints(cx - edge * 0.5f, cy + 2, r * 0.44f, r * 0.2f, 5, sx),
                      Color::rgb8(244, 168, 34));
        p.fillPolygon(starPoints(cx - edge * 0.5f, cy, r * 0.44f, r * 0.2f, 5, sx), kGoldPale);
    }
    p.fillEllipse(cx - edge * 0.5f - rx * 0.38f, cy - r * 0.45f, rx * 0.22f, r * 0.14f,
                  withAlpha(kWhite, 0.75f));
}

TexturePtr makeCoin(float angle) {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    coinFace(p, 80, 80, 62, std::cos(angle));
    return tex;
}

TexturePtr makeDiamond() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    const Vec2 l{22, 62}, tl{50, 30}, tr{110, 30}, r{138, 62}, b{80, 136};
    // The whole gem is filled in one colour first, and the facets go on top without outlines.
    // Small gaps between neighbouring facets therefore show gem colour and not the background.
    p.fillPolygon({l, tl, tr, r, b}, Color::rgb8(64, 190, 240));
    p.fillPolygon({l, tl, tr, r}, Color::rgb8(140, 232, 255));
    p.fillPolygon({{58, 62}, {80, 30}, {102, 62}}, Color::rgb8(196, 246, 255));
    p.fillPolygon({l, {58, 62}, b}, Color::rgb8(104, 214, 250));
    p.fillPolygon({{102, 62}, r, b}, Color::rgb8(40, 150, 214));
    p.fillPolygon({{58, 62}, {102, 62}, b}, Color::rgb8(70, 196, 244));
    p.line(l.x, l.y, r.x, r.y, 3, withAlpha(kInk, 0.6f));
    p.line(58, 62, 80, 30, 2.5f, withAlpha(kInk, 0.4f));
    p.line(102, 62, 80, 30, 2.5f, withAlpha(kInk, 0.4f));
    p.line(58, 62, 80, 134, 2.5f, withAlpha(kInk, 0.35f));
    p.line(102, 62, 80, 134, 2.5f, withAlpha(kInk, 0.35f));
    p.fillPolygon(starPoints(116, 44, 16, 3, 4), withAlpha(kWhite, 0.95f));
    // The facets have no ink of their own, so this draws the 6 px outline for all of them at once.
    // It also goes around the sparkle, whose tips stick out past the top right edge of the gem.
    finishIcon(p);
    return tex;
}

TexturePtr makeShop() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    // The handle comes first so that the bag covers its lower ends. With y pointing down, the arc
    // from pi to 2 pi is the upper half of the circle.
    inkStroke(p, arcPoints(80, 62, 24, kPi, 2 * kPi, 16), 8, Color::rgb8(250, 236, 220));
    p.roundRect(28, 54, 104, 88, 14, Color::rgb8(255, 128, 92), kInk, 6);
    p.fillRect(34, 60, 92, 14, Color::rgb8(255, 168, 128));
    p.fillRect(34, 74, 92, 3, withAlpha(kInk, 0.3f));
    p.shadeBottom(28, 54, 104, 88, 0.18f);
    p.circle(58, 76, 5, Color::rgb8(250, 236, 220), kInk, 2.5f);
    p.circle(102, 76, 5, Color::rgb8(250, 236, 220), kInk, 2.5f);
    p.polygon(starPoints(80, 106, 20, 9, 5), kGold, kInk, 3.5f);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeCityIcon() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    struct B {
        float x, y, w;
        Color c;
    };
    // Listed from back to front: the two lower buildings overlap the sides of the tall one, which
    // spans x 66 to 110.
    const B bs[] = {{66, 20, 44, Color::rgb8(170, 176, 232)},
                    {22, 56, 46, Color::rgb8(140, 214, 186)},
                    {100, 72, 40, Color::rgb8(252, 196, 160)}};
    for (const B& b : bs) {
        // The height is 136 - y, so the buildings stand on a common line at y 136, whatever their
        // roof height. The ground strip drawn later starts at 132 and hides their bases.
        p.roundRect(b.x, b.y, b.w, 136 - b.y, 4, b.c, kInk, 5);
        // Window rows start 12 px below the roof and columns 9 px from the left wall; the limit of
        // 12 px at the right keeps the shaded side strip free. The tall building at y 20 gets rows
        // at 32, 48 and so on to 112 and columns at x 75 and 89.
        for (float wy = b.y + 12; wy < 120; wy += 16)
            for (float wx = b.x + 9; wx < b.x + b.w - 12; wx += 14)
                p.fillRoundRect(wx, wy, 8, 9, 2, Color::rgb8(255, 240, 176));
        p.fillRect(b.x + b.w - 12, b.y + 4, 7, 130 - b.y, withAlpha(kInk, 0.15f));
    }
    p.line(88, 20, 88, 6, 4, kInk);
    p.roundRect(10, 132, 140, 12, 5, Color::rgb8(120, 186, 90), kInk, 4);
    finishIcon(p, 0);
    return tex;
}

// A chest in a 320 x 280 frame; `part`: 0 closed, 1 raised lid and inside, 2 front of the
// open body. Used at other sizes through the painter's transform.
struct ChestLook {
    Color wood, woodDark, band, bandLight, lock;
    // Adds a diamond-shaped gem to the middle of each metal band in chestBands; the colours above
    // don't affect it.
    bool gems;
};

void chestShadow(Painter& p) { p.fillEllipse(160, 262, 136, 14, withAlpha(kInk, 0.3f)); }

void chestBands(Painter& p, const ChestLook& c, float y0, float y1) {
    // The bands cover x 62 to 84 and 236 to 258, which mirror each other around x 160. So the
    // chest also comes out right in makeChestIcon, where both halves are really painted.
    for (float bx : {62.f, 236.f}) {
        p.roundRect(bx, y0, 22, y1 - y0, 3, c.band, kInk, 4);
        p.fillRect(bx + 4, y0 + 3, 4, y1 - y0 - 6, withAlpha(c.bandLight, 0.8f));
        p.circle(bx + 11, y0 + 10, 4, c.bandLight, kInk, 2);
        p.circle(bx + 11, y1 - 10, 4, c.bandLight, kInk, 2);
        if (c.gems)
            p.polygon({{bx + 11, (y0 + y1) / 2 - 9},
                       {bx + 19, (y0 + y1) / 2},
                       {bx + 11, (y0 + y1) / 2 + 9},
                       {bx + 3, (y0 + y1) / 2}},
                      Color::rgb8(96, 224, 255), kInk, 2);
    }
}

// The body from its top edge `top` down to the base.
void chestBody(Painter& p, const ChestLook& c, float top) {
    // The base stays at y 256 and only the top moves: 132 for the closed chest, 150 for the open
    // front. The plank lines follow the top in steps of 30, for instance at 166, 196 and 226 when
    // the top is 132.
    p.roundRect(30, top, 260, 256 - top, 14, c.wood, kInk, 6);
    for (float y = top + 34; y < 250; y += 30) p.fillRect(36, y, 248, 3, withAlpha(c.woodDark, 0.8f));
    p.verticalGradient(36, 200, 248, 50, withAlpha(c.woodDark, 0.f), withAlpha(c.woodDark, 0.6f), 8);
    chestBands(p, c, top, 256);
    // The metal rim starts 4 px above the body and overhangs it by 4 px at each side, so it has to
    // be drawn after the planks and bands it covers.
    p.roundRect(26, top - 4, 268, 18, 6, c.band, kInk, 4);
    p.fillRect(32, top - 1, 256, 4, withAlpha(c.bandLight, 0.8f));
}

void chestLock(Painter& p, const ChestLook& c, float y) {
    p.roundRect(138, y, 44, 50, 10, c.lock, kInk, 4);
    p.fillRect(144, y + 5, 32, 6, withAlpha(kWhite, 0.45f));
    p.fillCircle(160, y + 22, 7, kInk);
    p.fillPolygon({{156, y + 24}, {164, y + 24}, {167, y + 40}, {153, y + 40}}, kInk);
}

void paintChest(Painter& p, const ChestLook& c, int part) {
    // The order matters: the lid reaches down to y 140 and overlaps the body's top at 132, the
    // metal rim at 124 hides that seam, and the lock goes over both.
    if (part == 0) {
        chestShadow(p);
        chestBody(p, c, 132);
        // Closed lid.
        p.roundRect(30, 52, 260, 88, 40, c.wood, kInk, 6);
        p.fillRect(36, 82, 248, 3, withAlpha(c.woodDark, 0.8f));
        p.verticalGradient(40, 58, 240, 24, withAlpha(kWhite, 0.3f), withAlpha(kWhite, 0.f), 30);
        chestBands(p, c, 54, 136);
        p.roundRect(26, 124, 268, 18, 6, c.band, kInk, 4);
        p.fillRect(32, 127, 256, 4, withAlpha(c.bandLight, 0.8f));
        chestLock(p, c, 112);
    } else if (part == 1) {
        // Raised lid seen from inside, leaning back, and the glowing inside.
        p.polygon({{22, 10}, {298, 10}, {282, 124}, {38, 124}}, shade(c.wood, 0.7f), kInk, 6);
        for (float y = 38; y < 118; y += 26) p.fillRect(34, y, 252, 3, withAlpha(c.woodDark, 0.8f));
        p.polygon({{22, 10}, {298, 10}, {296, 26}, {24, 26}}, c.band, kInk, 4);
        for (float bx : {62.f, 236.f})
            p.polygon({{bx - 2, 24}, {bx + 22, 24}, {bx + 21, 124}, {bx + 1, 124}}, shade(c.band, 0.8f), kInk,
                      4);
        p.verticalGradient(30, 40, 260, 84, withAlpha(kWarmGlow, 0.f), withAlpha(kWarmGlow, 0.45f));
        // The inside ends at y 188, well below the rim of the open front at 146. Parts 1 and 2
        // share the same frame, so when the front is laid over this picture it hides the lower
        // part of the inside.
        p.roundRect(32, 114, 256, 74, 10, Color::rgb8(96, 54, 36), kInk, 5);
        p.verticalGradient(38, 120, 244, 30, Color::rgb8(70, 36, 28), Color::rgb8(150, 90, 40), 6);
        p.radialGlow(160, 150, 150, withAlpha(Color::rgb8(255, 226, 110), 1.f),
                     withAlpha(Color::rgb8(255, 200, 90), 0.f));
    } else {
        // Part 2 brings the ground shadow and part 1 has none, so the two stacked show a single
        // shadow. Any part number other than 0 and 1 also ends up here.
        chestShadow(p);
        chestBody(p, c, 150);
        chestLock(p, c, 146);
    }
}

const ChestLook kWoodChest{Color::rgb8(188, 118, 64),
                           Color::rgb8(134, 78, 44),
                           Color::rgb8(112, 104, 116),
                           Color::rgb8(190, 186, 198),
                           kGold,
                           false};
const ChestLook kPremiumChest{Color::rgb8(146, 84, 214), Color::rgb8(96, 50, 156),
                              Color::rgb8(255, 196, 52), Color::rgb8(255, 240, 160),
                              Color::rgb8(255, 214, 80), true};

TexturePtr makeChestPicture(const ChestLook& c, int part) {
    TexturePtr tex = makeTexture(kChestSize.w, kChestSize.h);
    Painter p(*tex);
    // With the edge at half of 320 there is no stretching: the full left half is painted and
    // mirrored. The chest must therefore stay symmetric around x 160; a detail on the right alone
    // would be lost.
    paintSymmetric(*tex, p, 160, [&] { paintChest(p, c, part); });
    return tex;
}

TexturePtr makeChestIcon() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    p.save();
    // At scale 0.45 the 320 x 280 frame shrinks to 144 x 126. The offset places it at x 8 to 152
    // and y 22 to 148, centred across the 160 px icon.
    p.translate(8, 22);
    p.scale(0.45f);
    paintChest(p, kWoodChest, 0);
    p.restore();
    finishIcon(p, 0);
    return tex;
}

void speaker(Painter& p) {
    p.fillRect(24, 60, 30, 40, kGlyph);
    p.fillPolygon({{50, 60}, {84, 30}, {84, 130}, {50, 100}}, kGlyph);
    p.shadeBottom(20, 30, 70, 100, 0.12f);
}

TexturePtr makeSound(bool on) {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    speaker(p);
    // Comes before the waves and the cross, which bring their own ink edges. Afterwards it would
    // give those a second outline.
    p.outlineSilhouette(6, kInk);
    if (on) {
        // Angle 0 points right, so a range from -0.8 to 0.8 gives an arc opening toward the
        // speaker. Both arcs share the centre (88, 80).
        inkStroke(p, arcPoints(88, 80, 22, -0.8f, 0.8f, 10), 10, kGlyph);
        inkStroke(p, arcPoints(88, 80, 46, -0.85f, 0.85f, 14), 10, kGlyph);
    } else {
        // Both ink bars go down before the red ones; otherwise the second bar's ink would cut
        // through the first red bar where they cross.
        p.line(102, 62, 138, 98, 26, kInk);
        p.line(138, 62, 102, 98, 26, kInk);
        p.line(102, 62, 138, 98, 14, kAlertRed);
        p.line(138, 62, 102, 98, 14, kAlertRed);
    }
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeMusic(bool on) {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    p.fillPolygon({{58, 42}, {124, 24}, {124, 46}, {58, 64}}, kGlyph);
    p.fillRect(52, 44, 12, 80, kGlyph);
    p.fillRect(118, 26, 12, 82, kGlyph);
    p.fillEllipse(44, 122, 22, 16, kGlyph);
    p.fillEllipse(110, 106, 22, 16, kGlyph);
    p.shadeBottom(20, 20, 120, 120, 0.12f);
    // The note's stems, beam and heads are painted without edges and get one common outline here.
    // The highlight and the slash follow, so they are not outlined with them.
    p.outlineSilhouette(6, kInk);
    p.fillEllipse(38, 116, 7, 4, withAlpha(kWhite, 0.9f));
    if (!on) slash(p);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeClick(bool on) {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    const Color skin = Color::rgb8(255, 222, 190);
    // A pointing hand: the index finger up at the left, three curled fingers, the thumb.
    p.save();
    // Moving to the centre, rotating and moving back turns the hand around (80, 80) instead of the
    // picture's corner. The negative angle leans it to the left.
    p.translate(80, 80);
    p.rotate(-0.22f);
    p.translate(-80, -80);
    p.fillRoundRect(48, 24, 26, 80, 13, skin);  // index finger
    p.fillRoundRect(48, 76, 74, 62, 24, skin);  // palm
    p.fillRoundRect(70, 66, 22, 34, 11, skin);  // curled fingers
    p.fillRoundRect(88, 70, 22, 32, 11, skin);
    p.fillRoundRect(104, 76, 20, 30, 10, skin);
    p.fillRoundRect(28, 88, 32, 20, 10, skin);  // thumb
    p.restore();
    // The fingers, palm and thumb overlap and share one colour, so they merge into a single shape
    // and ink appears only around the outside. The creases that separate the fingers are added
    // afterwards.
    p.outlineSilhouette(6, kInk);
    p.save();
    p.translate(80, 80);
    // Must be the same rotation as for the hand above, or the creases and the nail highlight would
    // slide off the fingers.
    p.rotate(-0.22f);
    p.translate(-80, -80);
    p.line(80, 92, 80, 102, 3, withAlpha(kInk, 0.6f));
    p.line(98, 94, 98, 104, 3, withAlpha(kInk, 0.6f));
    p.line(114, 98, 114, 106, 3, withAlpha(kInk, 0.6f));
    p.line(58, 96, 50, 100, 3, withAlpha(kInk, 0.5f));
    p.fillEllipse(58, 40, 5, 9, withAlpha(kWhite, 0.7f));
    p.restore();
    p.shadeBottom(24, 20, 110, 124, 0.12f);
    // Tap marks around the fingertip.
    p.line(24, 28, 34, 36, 6, kInk);
    p.line(48, 6, 52, 16, 6, kInk);
    p.line(82, 14, 74, 24, 6, kInk);
    if (!on) slash(p);
    return tex;
}

TexturePtr makeGear() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    std::vector<Vec2> pts;
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const float a = float(i) * 2 * kPi / float(teeth);
        const float hw = 0.2f;
        // A tooth is made of four points: two at radius 48 for its foot and two at radius 64 for
        // its top, which makes it narrower outward. Teeth are pi / 4, about 0.785 rad, apart and
        // 0.72 wide at the foot, so about 0.065 rad remains between neighbours. Half a foot width
        // above pi / 8 would make them overlap.
        for (float d : {-0.36f, -hw, hw, 0.36f}) {
            const float r = (std::fabs(d) < 0.3f) ? 64.f : 48.f;
            pts.push_back({80 + std::cos(a + d) * r, 80 + std::sin(a + d) * r});
        }
    }
    p.polygon(pts, Color::rgb8(206, 214, 226), kInk, 6);
    p.circle(80, 80, 36, Color::rgb8(226, 232, 240), withAlpha(kInk, 0.4f), 3);
    p.shadeBottom(14, 14, 132, 132, 0.15f);
    p.circle(80, 80, 17, Color::rgb8(110, 118, 136), kInk, 5);
    p.fillEllipse(62, 58, 10, 6, withAlpha(kWhite, 0.7f));
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeClose() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    // Both ink bars come first, so that the light bars join into one clean cross without ink
    // running through the middle. The widths 44 and 30 leave a 7 px edge.
    p.line(40, 40, 120, 120, 44, kInk);
    p.line(120, 40, 40, 120, 44, kInk);
    p.line(40, 40, 120, 120, 30, kGlyph);
    p.line(120, 40, 40, 120, 30, kGlyph);
    p.line(44, 52, 60, 68, 6, withAlpha(kGlyphShade, 1.f));
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeArrow(float angle) {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    const std::vector<Vec2> right = {{26, 64}, {80, 64}, {80, 34}, {134, 80}, {80, 126}, {80, 96}, {26, 96}};
    // The points are turned before painting, not the finished picture, so the shading below
    // darkens the bottom of the icon in all four directions.
    roundPolygon(p, rotated(right, 80, 80, angle), 4, kGlyph, 6);
    p.shadeBottom(14, 14, 132, 132, 0.12f);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makePlay() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    // The points are the inner triangle. With radius 8 and outline 6 the shape reaches 14 px
    // further, from x 38 to 142 and y 20 to 140.
    roundPolygon(p, {{52, 34}, {128, 80}, {52, 126}}, 8, kGlyph, 6);
    p.shadeBottom(40, 24, 100, 112, 0.12f);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeReplay() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    // A circular arrow turning clockwise, its head at the top.
    const float cx = 80, cy = 84, r = 44;
    // Angles count clockwise from the top at -pi / 2. The arc starts 0.55 rad after the top and
    // stops 0.75 rad before coming round to it again, which leaves a gap of 1.3 rad for the arrow
    // head.
    const float a0 = -kPi / 2 + 0.55f, a1 = -kPi / 2 + 2 * kPi - 0.75f;
    const std::vector<Vec2> arc = arcPoints(cx, cy, r, a0, a1, 26);
    strokePath(p, arc, 34, kInk);
    const Vec2 end = arc.back();
    // Head: pointing along the tangent at the end of the arc.
    const float tx = -std::sin(a1), ty = std::cos(a1);  // clockwise tangent (y down)
    // The direction from the circle's centre outward, at right angles to the tangent. The head's
    // two back corners lie 24 px along it on either side of the arc's end.
    const float nx = std::cos(a1), ny = std::sin(a1);
    const Vec2 tip{end.x + tx * 30, end.y + ty * 30};
    const std::vector<Vec2> head = {
        {end.x + nx * 24, end.y + ny * 24}, tip, {end.x - nx * 24, end.y - ny * 24}};
    roundPolygon(p, head, 3, kGlyph, 6);
    // The arc's light stroke waits until the head is drawn, so it paints over the head's ink where
    // the two meet and the arrow looks like one piece.
    strokePath(p, arc, 20, kGlyph);
    p.fillPolygon(head, kGlyph);
    p.shadeBottom(20, 20, 120, 120, 0.12f);
    return tex;
}

TexturePtr makeVideoAd() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    p.line(60, 18, 78, 38, 7, kInk);
    p.line(104, 14, 84, 38, 7, kInk);
    p.roundRect(14, 36, 132, 100, 18, Color::rgb8(236, 238, 244), kInk, 6);
    p.verticalGradient(28, 48, 104, 76, Color::rgb8(96, 150, 240), Color::rgb8(56, 90, 196), 10);
    // A slanted band of light across the screen. It lies below the play sign, which is drawn next.
    p.fillPolygon({{28, 90}, {70, 48}, {96, 48}, {28, 116}}, withAlpha(kWhite, 0.18f));
    roundPolygon(p, {{68, 66}, {100, 86}, {68, 106}}, 3, kGlyph, 4);
    p.roundRect(56, 134, 48, 10, 4, Color::rgb8(180, 184, 196), kInk, 4);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeLock() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    strokePath(p, arcPoints(80, 66, 30, kPi, 2 * kPi, 12), 30, kInk);
    strokePath(p, arcPoints(80, 66, 30, kPi, 2 * kPi, 12), 16, Color::rgb8(196, 202, 214));
    p.line(50, 66, 50, 76, 30, kInk);
    p.line(110, 66, 110, 76, 30, kInk);
    p.line(50, 66, 50, 76, 16, Color::rgb8(196, 202, 214));
    p.line(110, 66, 110, 76, 16, Color::rgb8(196, 202, 214));
    // The body starts at y 70 and the shackle's legs end at 76, so drawing the body last hides the
    // ends of the legs.
    p.roundRect(28, 70, 104, 76, 16, kGold, kInk, 6);
    p.verticalGradient(34, 76, 92, 22, withAlpha(kWhite, 0.45f), withAlpha(kWhite, 0.f), 10);
    p.shadeBottom(28, 70, 104, 76, 0.18f);
    p.fillCircle(80, 102, 11, kInk);
    p.fillPolygon({{75, 106}, {85, 106}, {89, 128}, {71, 128}}, kInk);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeCheck() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    // The ink path is complete before the green one starts, so the bend at (64, 116) shows no ink
    // inside the tick. The widths 42 and 28 leave a 7 px edge.
    strokePath(p, {{32, 84}, {64, 116}, {128, 46}}, 42, kInk);
    strokePath(p, {{32, 84}, {64, 116}, {128, 46}}, 28, Color::rgb8(102, 210, 96));
    p.line(38, 82, 64, 108, 6, withAlpha(kWhite, 0.45f));
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeStar() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    p.polygon(starPoints(80, 86, 70, 32, 5), kGold, kInk, 6);
    p.fillPolygon(starPoints(80, 80, 48, 22, 5), Color::rgb8(255, 230, 120));
    p.shadeBottom(10, 16, 140, 140, 0.12f);
    p.fillEllipse(64, 62, 9, 6, withAlpha(kWhite, 0.8f));
    p.fillPolygon(starPoints(136, 26, 14, 3, 4), kWhite);
    p.fillPolygon(starPoints(24, 40, 9, 2, 4), kWhite);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeTrophy() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    inkStroke(p, arcPoints(42, 54, 18, 0.5f * kPi, 1.5f * kPi, 12), 8, kGoldDark);
    inkStroke(p, arcPoints(118, 54, 18, -0.5f * kPi, 0.5f * kPi, 12), 8, kGoldDark);
    std::vector<Vec2> cup = {{36, 24}, {124, 24}, {120, 64}};
    // Runs from the right side through the bottom to the left, continuing the outline where the
    // three cup points stopped at (120, 64). In the opposite direction the polygon would cross
    // itself.
    const auto bottom = arcPoints(80, 64, 40, 0, kPi, 16);
    cup.insert(cup.end(), bottom.begin(), bottom.end());
    p.polygon(cup, kGold, kInk, 6);
    p.fillRect(42, 30, 76, 8, withAlpha(kWhite, 0.45f));
    p.shadeBottom(36, 24, 88, 80, 0.18f);
    p.roundRect(68, 100, 24, 20, 3, kGoldDark, kInk, 5);
    p.roundRect(46, 116, 68, 26, 6, Color::rgb8(150, 96, 70), kInk, 6);
    p.fillRect(52, 122, 56, 5, withAlpha(kWhite, 0.3f));
    p.polygon(starPoints(80, 62, 18, 8, 5), Color::rgb8(255, 240, 170), withAlpha(kInk, 0.6f), 3);
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeSkull() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    const Color bone = Color::rgb8(248, 244, 232);
    p.fillCircle(80, 70, 52, bone);
    p.fillRoundRect(50, 92, 60, 46, 14, bone);
    // Skull and jaw merge into one shape here. The eyes, nose and teeth come later because they
    // lie inside and need no outline.
    p.outlineSilhouette(6, kInk);
    p.shadeBottom(24, 16, 112, 124, 0.12f);
    p.fillEllipse(60, 78, 14, 16, kInk);
    p.fillEllipse(100, 78, 14, 16, kInk);
    p.fillPolygon({{80, 94}, {88, 108}, {72, 108}}, kInk);
    for (float x : {66.f, 80.f, 94.f}) p.line(x, 118, x, 132, 4, kInk);
    p.fillEllipse(58, 40, 12, 7, withAlpha(kWhite, 0.9f));
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeRuler() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    p.save();
    p.translate(80, 80);
    p.rotate(-kPi / 4);
    // The ruler is laid out around the origin, so the translate above centres it and the rotation
    // turns it around its own middle.
    p.roundRect(-72, -22, 144, 44, 6, Color::rgb8(255, 206, 72), kInk, 6);
    p.fillRect(-66, -16, 132, 8, withAlpha(kWhite, 0.4f));
    for (int i = 0; i < 13; ++i) {
        // Thirteen marks from x -60 to 60 in steps of 10. They start at y -16; even ones end at 2
        // and are 18 long, odd ones end at -6 and are 10 long.
        const float x = -60 + 10 * float(i);
        p.line(x, -16, x, (i % 2 == 0) ? 2.f : -6.f, 3, kInk);
    }
    p.fillRect(-66, 10, 132, 6, withAlpha(kInk, 0.15f));
    p.restore();
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeSell() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    const Color sack = Color::rgb8(214, 174, 100);
    p.fillEllipse(80, 104, 54, 46, sack);
    p.fillPolygon({{56, 60}, {104, 60}, {96, 80}, {64, 80}}, sack);
    p.fillPolygon({{52, 24}, {80, 40}, {108, 24}, {100, 60}, {60, 60}}, sack);
    p.outlineSilhouette(6, kInk);
    p.shadeBottom(26, 20, 108, 132, 0.18f);
    p.roundRect(54, 56, 52, 12, 5, Color::rgb8(170, 96, 60), kInk, 4);
    // Drawing text needs a font, and for this reason planUiArt registers this icon with usesFont
    // set to true. Another icon that starts using text needs the same flag.
    p.text("$", 80, 130, 60, Color::rgb8(82, 170, 80), kInk, 5);
    p.fillEllipse(52, 92, 8, 12, withAlpha(kWhite, 0.4f));
    finishIcon(p, 0);
    return tex;
}

TexturePtr makeBuild() {
    TexturePtr tex = makeTexture(kIconSize.w, kIconSize.h);
    Painter p(*tex);
    p.save();
    p.translate(80, 80);
    p.rotate(kPi / 4);
    // The hammer is drawn upright around the origin. The turn of pi / 4 sends its head to the
    // upper right and the handle to the lower left. The handle's top at -20 reaches under the
    // head, which ends at -18, so the two connect.
    p.roundRect(-10, -20, 20, 96, 8, Color::rgb8(196, 130, 76), kInk, 5);
    p.fillRect(-5, -14, 5, 84, withAlpha(kWhite, 0.3f));
    p.roundRect(-44, -54, 88, 36, 6, Color::rgb8(176, 184, 198), kInk, 6);
    p.fillRect(-38, -48, 76, 8, withAlpha(kWhite, 0.5f));
    p.roundRect(-50, -50, 12, 28, 3, Color::rgb8(140, 148, 164), kInk, 4);
    p.restore();
    finishIcon(p, 0);
    return tex;
}

// ---------------------------------------------------------------------------------------
// Switches, chests, shop parts, bursts

TexturePtr makeSwitch(bool on) {
    TexturePtr tex = makeTexture(kSwitchSize.w, kSwitchSize.h);
    Painter p(*tex);
    // This picture is not symmetric, as the knob sits at one end, so it is painted in full without
    // paintSymmetric.
    const ButtonTone& t = buttonTone(on ? UiArt::kGreen : UiArt::kGrey);
    p.roundRect(6, 10, 208, 90, 45, t.lip, kInk, 5);
    // Runs from the tone's darkened bottom colour to its top colour, the reverse of the face in
    // makeButton, so the track reads as sunk in and not raised.
    p.verticalGradient(11, 15, 198, 80, shade(t.bottom, 0.85f), t.top, 40);
    p.fillRect(40, 18, 140, 8, withAlpha(kInk, 0.15f));
    if (on)
        p.roundRect(46, 44, 10, 24, 4, kWhite, withAlpha(kInk, 0.5f), 2);
    else
        p.ring(170, 55, 13, 6, withAlpha(kWhite, 0.9f));
    // The two positions mirror each other around the centre: 58 + 162 is the width of 220. The bar
    // for on and the ring for off were drawn at the opposite end, where the knob leaves them
    // visible.
    const float kx = on ? 162.f : 58.f;
    p.fillCircle(kx, 60, 42, withAlpha(kInk, 0.25f));
    p.circle(kx, 55, 42, Color::rgb8(252, 252, 250), kInk, 5);
    p.fillCircle(kx, 62, 32, Color::rgb8(232, 230, 236));
    p.fillCircle(kx, 52, 30, Color::rgb8(252, 252, 250));
    p.fillEllipse(kx - 12, 36, 10, 6, withAlpha(kWhite, 0.9f));
    return tex;
}

TexturePtr makeLightRays() {
    TexturePtr tex = makeTexture(kLightRaysSize.w, kLightRaysSize.h);
    Painter p(*tex);
    // The burst is symmetric about both axes: one quadrant is painted and mirrored.
    p.setClip(0, 0, 300, 300);
    const int rays = 16;
    const Color ray = Color::rgb8(255, 244, 176);
    for (int layer = 0; layer < 2; ++layer) {
        // The first layer has radius 300 and the second 195. Where they overlap the translucent
        // colour adds up, so the rays are stronger near the centre.
        const float r = 300.f * (1.f - 0.35f * float(layer));
        // Of 16 rays, 22.5 degrees apart, numbers 8 to 12 point from 180 to 270 degrees, which is
        // the upper left quadrant with y down. The first and last lie on the axes; the clip halves
        // them and the mirroring supplies the other halves.
        for (int i = rays / 2; i <= 3 * rays / 4; ++i) {
            const float a = float(i) * 2 * kPi / float(rays);
            // Half the width of a ray: 0.55 of half the spacing, about 6.2 degrees. So rays take
            // up a little over half of the circle and gaps the rest.
            const float hw = kPi / float(rays) * 0.55f;
            p.fillPolygon({{300, 300},
                           {300 + std::cos(a - hw) * r, 300 + std::sin(a - hw) * r},
                           {300 + std::cos(a + hw) * r, 300 + std::sin(a + hw) * r}},
                          withAlpha(ray, 0.26f));
        }
    }
    p.radialGlow(300, 300, 220, withAlpha(kLightCream, 0.85f), withAlpha(kLightCream, 0.f));
    p.clearClip();
    mirrorLeftToRight(*tex);
    mirrorTopToBottom(*tex);
    return tex;
}

TexturePtr makeTab() {
    TexturePtr tex = makeTexture(kTabSize.w, kTabSize.h);
    Painter p(*tex);
    paintSymmetric(*tex, p, 60, [&] {
        // Narrows the clip in height, leaving the last 4 of 120 rows empty. The tab's shape runs
        // on to y 156, so its lower corners and bottom outline are cut off and the tab stays open
        // at the bottom. The width must match the 60 given to paintSymmetric.
        p.setClip(0, 0, 60, 116);
        p.roundRect(6, 6, 208, 150, 32, kTabFace, kInk, 5);
        p.verticalGradient(11, 11, 198, 105, kWhite, kTabShade, 27);
        p.fillRoundRect(22, 16, 176, 22, 11, withAlpha(kWhite, 0.8f));
    });
    return tex;
}

TexturePtr makeShopCard() {
    TexturePtr tex = makeTexture(kShopCardSize.w, kShopCardSize.h);
    Painter p(*tex);
    // The card's corners end at x 42 and those of the widest shadow layer at 44, so the columns
    // before 80 are uniform and can be repeated.
    paintSymmetric(*tex, p, 80, [&] {
        softShadow(p, 6, 4, 288, 362, 36, 5, 0.12f);
        p.roundRect(6, 4, 288, 362, 36, kWhite, kInk, 5);
        p.verticalGradient(11, 9, 278, 352, kCardTop, kCardBottom, 31);
        strokeRoundRect(p, 16, 14, 268, 342, 27, 3, kCardLine);
        p.verticalGradient(19, 17, 262, 36, withAlpha(kWhite, 0.9f), withAlpha(kWhite, 0.f), 25);
    });
    return tex;
}

TexturePtr makePerfectBurst() {
    TexturePtr tex = makeTexture(kPerfectBurstSize.w, kPerfectBurstSize.h);
    Painter p(*tex);
    // Spikes around an ellipse; symmetric, so the left half is painted and mirrored.
    const int n = 26;
    const float cx = 250, cy = 88;
    auto at = [&](int i, float rx, float ry) {
        // Positions are pi / 26 apart, 52 around the ellipse. Even numbers are used as spike tips
        // and odd ones as the valleys between them. Position 13, at the bottom, and 39, at the
        // top, are valleys on the axis x 250, so the mirrored halves meet between two spikes.
        const float a = float(i) * kPi / float(n);
        return Vec2{cx + std::cos(a) * rx, cy + std::sin(a) * ry};
    };
    p.setClip(0, 0, 251, 180);
    auto spikes = [&](float tipX, float tipY, float baseX, float baseY, float oy, Color c) {
        for (int i = 0; i < 2 * n; i += 2) {
            Vec2 a = at(i - 1, baseX, baseY), t = at(i, tipX, tipY), b = at(i + 1, baseX, baseY);
            a.y += oy, t.y += oy, b.y += oy;
            // Spikes entirely beyond the clip are skipped to save work; the mirroring provides the
            // right side.
            if (std::fmax(a.x, std::fmax(t.x, b.x)) < 0 || std::fmin(a.x, std::fmin(t.x, b.x)) > 251)
                continue;
            // Including the centre makes the spike a wedge, so the wedges together also fill the
            // inside of the ellipse.
            p.fillPolygon({a, t, b, {cx, cy + oy}}, c);
        }
    };
    spikes(240, 82, 196, 62, 6, withAlpha(kInk, 0.3f));  // shadow
    spikes(240, 82, 196, 62, 0, Color::rgb8(255, 132, 48));
    p.fillEllipse(cx, cy, 198, 63, Color::rgb8(255, 132, 48));
    for (int i = 0; i < 2 * n; i += 2) {
        const Vec2 a = at(i - 1, 196, 62), t = at(i, 240, 82), b = at(i + 1, 196, 62);
        // Leaves out spikes whose tip is clearly right of the centre, since that side is
        // overwritten by the mirroring.
        if (t.x > 260) continue;
        p.line(a.x, a.y, t.x, t.y, 6, kInk);
        p.line(t.x, t.y, b.x, b.y, 6, kInk);
    }
    // The inner layer is smaller and comes after the ink lines, so it covers their inner parts and
    // leaves an orange rim with its outline around it.
    spikes(206, 64, 172, 50, -2, Color::rgb8(255, 200, 64));
    p.fillEllipse(cx, cy - 2, 172, 50, Color::rgb8(255, 200, 64));
    p.fillEllipse(cx, cy - 4, 160, 42, Color::rgb8(255, 228, 120));
    p.fillEllipse(cx, cy - 22, 130, 16, withAlpha(kWhite, 0.35f));
    p.polygon(starPoints(40, 30, 18, 5, 4), kWhite, kInk, 3);
    p.polygon(starPoints(60, 156, 18, 5, 4), kWhite, kInk, 3);
    p.clearClip();
    mirrorLeftToRight(*tex);
    return tex;
}

}  // namespace

// Fills a with the results of plan.add and hands over a size and a draw function for each picture.
// The draw functions can run after this function has returned, as they do in makeUiArt, so they
// capture numbers by value and must not refer to local variables.
void planUiArt(UiArt& a, ArtPlan& plan) {
    const std::string ui = "ui.";
    auto icon = [&](const std::string& name, std::function<TexturePtr()> draw, bool usesFont = false) {
        return plan.add(ui + "icon." + name, kIconSize, std::move(draw), usesFont);
    };
    a.panel = plan.add(ui + "panel", kPanelSize, [] { return makePanel(false); });
    a.overlayPanel = plan.add(ui + "overlayPanel", kPanelSize, [] { return makePanel(true); });
    a.headerRibbon = plan.add(ui + "headerRibbon", kHeaderRibbonSize, makeHeaderRibbon);
    // The index serves both as the place in the array and as the colour passed to buttonTone, so
    // the arrays are ordered by UiArt's colour constants.
    for (int c = 0; c < UiArt::kButtonColors; ++c) {
        const std::string n = std::to_string(c);
        a.buttons[size_t(c)] =
            plan.add(ui + "button." + n, kButtonSize, [c] { return makeButton(c, false); });
        a.buttonsPressed[size_t(c)] =
            plan.add(ui + "buttonPressed." + n, kButtonSize, [c] { return makeButton(c, true); });
        a.roundButtons[size_t(c)] =
            plan.add(ui + "roundButton." + n, kRoundButtonSize, [c] { return makeRoundButton(c, false); });
        a.roundButtonsPressed[size_t(c)] = plan.add(ui + "roundButtonPressed." + n, kRoundButtonSize,
                                                    [c] { return makeRoundButton(c, true); });
    }
    UiArt::Icons& i = a.icons;
    for (int f = 0; f < UiArt::kCoinSpinFrames; ++f)
        i.coinSpin[size_t(f)] = icon("coin." + std::to_string(f), [f] {
            // The frames cover half a turn and stop one step before pi. At pi coinFace would paint
            // the same picture as at 0, so frame 0 follows the last frame smoothly and the loop
            // has no doubled frame.
            return makeCoin(float(f) * kPi / float(UiArt::kCoinSpinFrames));
        });
    // The still coin reuses the facing frame instead of planning another picture, so this has to
    // come after the loop.
    i.coin = i.coinSpin[0];
    i.diamond = icon("diamond", makeDiamond);
    i.shop = icon("shop", makeShop);
    i.city = icon("city", makeCityIcon);
    i.chest = icon("chest", makeChestIcon);
    i.soundOn = icon("soundOn", [] { return makeSound(true); });
    i.soundOff = icon("soundOff", [] { return makeSound(false); });
    i.musicOn = icon("musicOn", [] { return makeMusic(true); });
    i.musicOff = icon("musicOff", [] { return makeMusic(false); });
    i.clickOn = icon("clickOn", [] { return makeClick(true); });
    i.clickOff = icon("clickOff", [] { return makeClick(false); });
    i.settings = icon("settings", makeGear);
    i.close = icon("close", makeClose);
    // Angles grow clockwise, starting from an arrow that points right: pi / 2 points down, pi left
    // and -pi / 2 up.
    i.arrowRight = icon("arrowRight", [] { return makeArrow(0); });
    i.arrowDown = icon("arrowDown", [] { return makeArrow(kPi / 2); });
    i.arrowLeft = icon("arrowLeft", [] { return makeArrow(kPi); });
    i.arrowUp = icon("arrowUp", [] { return makeArrow(-kPi / 2); });
    i.play = icon("play", makePlay);
    i.replay = icon("replay", makeReplay);
    i.videoAd = icon("videoAd", makeVideoAd);
    i.lock = icon("lock", makeLock);
    i.check = icon("check", makeCheck);
    i.star = icon("star", makeStar);
    i.trophy = icon("trophy", makeTrophy);
    i.skull = icon("skull", makeSkull);
    i.ruler = icon("ruler", makeRuler);
    i.sell = icon("sell", makeSell, true);
    i.build = icon("build", makeBuild);
    a.onSprite = plan.add(ui + "switchOn", kSwitchSize, [] { return makeSwitch(true); });
    a.offSprite = plan.add(ui + "switchOff", kSwitchSize, [] { return makeSwitch(false); });
    const ChestLook* looks[2] = {&kWoodChest, &kPremiumChest};
    for (size_t c = 0; c < 2; ++c) {
        // The functions capture this pointer to a constant that lives as long as the program.
        // Capturing the looks array by reference instead would leave them with a dead local once
        // this function returns.
        const ChestLook* look = looks[c];
        const std::string n = ui + "chest." + std::to_string(c) + ".";
        a.chests[c].closed =
            plan.add(n + "closed", kChestSize, [look] { return makeChestPicture(*look, 0); });
        a.chests[c].open1 = plan.add(n + "open1", kChestSize, [look] { return makeChestPicture(*look, 1); });
        a.chests[c].open2 = plan.add(n + "open2", kChestSize, [look] { return makeChestPicture(*look, 2); });
    }
    a.lightRays = plan.add(ui + "lightRays", kLightRaysSize, makeLightRays);
    a.tab = plan.add(ui + "tab", kTabSize, makeTab);
    a.shopCard = plan.add(ui + "shopCard", kShopCardSize, makeShopCard);
    a.perfectBurst = plan.add(ui + "perfectBurst", kPerfectBurstSize, makePerfectBurst);
    a.highscoreRibbon = plan.add(ui + "highscoreRibbon", kHighscoreRibbonSize, makeHighscoreRibbon);
}

// Plans and draws everything in one call. The plan is local, so drawAll has to run before it goes
// out of scope on return.
UiArt makeUiArt() {
    UiArt a;
    ArtPlan plan;
    planUiArt(a, plan);
    plan.drawAll();
    return a;
}

}  // namespace art
