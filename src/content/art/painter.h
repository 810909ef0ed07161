#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace art {

using eng::Color;
using eng::Texture;
using eng::TexturePtr;

// The one drawing helper of the procedural art: anti-aliased shapes, gradients, noise and
// text into an RGBA texture (straight alpha, row 0 at the top, pixel units, y down).
class Painter {
public:
    explicit Painter(Texture& target);  // draws into target, y down, pixel units
    Texture& target();

    // Filled shapes with anti-aliased edges; colour blending is source-over.
    void fillRect(float x, float y, float w, float h, Color c);
    void fillRoundRect(float x, float y, float w, float h, float radius, Color c);
    void fillCircle(float cx, float cy, float r, Color c);
    void fillEllipse(float cx, float cy, float rx, float ry, Color c);
    void fillPolygon(const std::vector<eng::Vec2>& pts, Color c);
    void line(float x0, float y0, float x1, float y1, float width, Color c);  // round caps

    // Outlined versions: fill + stroke of `stroke` px in colour `outline` (the stroke lies
    // inside the shape's edge).
    void roundRect(float x, float y, float w, float h, float radius, Color fill, Color outline, float stroke);
    void circle(float cx, float cy, float r, Color fill, Color outline, float stroke);
    void ellipse(float cx, float cy, float rx, float ry, Color fill, Color outline, float stroke);
    void polygon(const std::vector<eng::Vec2>& pts, Color fill, Color outline, float stroke);
    // Stroke along an open polyline (round joins and caps).
    void polyline(const std::vector<eng::Vec2>& pts, float width, Color c);

    // Gradients over a rect (optionally clipped to a rounded rect).
    void verticalGradient(float x, float y, float w, float h, Color top, Color bottom, float radius = 0);
    void horizontalGradient(float x, float y, float w, float h, Color left, Color right, float radius = 0);
    void radialGlow(float cx, float cy, float r, Color inner, Color outer);

    // Value noise in [0,1] and a helper that darkens/lightens existing pixels by noise.
    static float noise(float x, float y, uint32_t seed);
    // out[i] = noise(x0 + i * step, y, seed) for a whole row at once (much cheaper than
    // calling noise() per pixel). wrapX > 0 makes the lattice repeat every wrapX units in
    // x, for textures that tile sideways.
    static void noiseRow(float x0, float y, float step, int count, uint32_t seed, float* out, int wrapX = 0);
    void grain(float amount, uint32_t seed, float scale = 4.f);
    // Soft two-tone shading: darken the lower/right part of the opaque pixels in a rect.
    void shadeBottom(float x, float y, float w, float h, float amount);

    // Text with the game font (DejaVu Sans Bold), baseline-centred at (cx, baselineY); the
    // outline of `stroke` px goes around the glyphs (outside them). The transform moves and
    // scales the text but does not rotate it.
    void text(std::string_view s, float cx, float baselineY, float pxSize, Color fill,
              Color outline = Color(0, 0, 0, 0), float stroke = 0);

    // Whole-image operations.
    void dropShadow(float dx, float dy, float blur, Color c);  // behind the opaque pixels
    void clear(Color c = Color(0, 0, 0, 0));

    // Extras.
    // A similarity transform (translate, rotate, uniform scale, mirror) applied to every
    // shape, gradient and text position; sizes scale with it. save()/restore() nest.
    void save();
    void restore();
    void translate(float dx, float dy);
    void rotate(float radians);  // clockwise on screen (y down)
    void scale(float s);
    void mirrorX();  // flips local x (x -> -x)
    void resetTransform();
    eng::Vec2 apply(eng::Vec2 local) const;  // local -> pixel
    float currentScale() const;

    // Two-tone cartoon shading of every filled shape drawn while it is on (outlines are not
    // toned): a crescent on the side `offset` points to (the part of the shape outside a copy
    // of itself moved by -offset, in local units) is multiplied by `shadeFactor`, and a
    // crescent on the side opposite to `highlightOffset` is lightened by `lightFactor`
    // (shade() semantics, > 1 lightens). E.g. offset (3, 4) and highlight (2, 2) shade the
    // lower right and light the upper left. Off by default.
    void setShading(eng::Vec2 offset, float shadeFactor, eng::Vec2 highlightOffset = {0, 0},
                    float lightFactor = 1.f);
    void clearShading();

    // Ring of `width` px centred on radius r.
    void ring(float cx, float cy, float r, float width, Color c);
    // Filled capsule / outlined capsule between two points.
    void capsule(float x0, float y0, float x1, float y1, float radius, Color fill, Color outline,
                 float stroke);
    // Restricts all drawing to a rectangle (intersected with the target); reset with
    // clearClip().
    void setClip(float x, float y, float w, float h);
    void clearClip();
    // Paint only "inside" what is already there (source-atop): pixels without alpha are
    // left alone and the others keep their alpha while their colour takes the new paint.
    void setMaskToExisting(bool on);
    // Source-over blend of a single pixel with coverage 0..1 (respects clip and mask).
    void blendPixel(int x, int y, Color c, float coverage);
    // Outline around the opaque pixels of the whole image: `width` px of colour c added
    // outside the silhouette (behind it).
    void outlineSilhouette(float width, Color c);
    // Several concentric rings at once (widths from the inside out), e.g. a dark line, a
    // light rim and a dark line again for sticker-style lettering.
    void outlineSilhouette(const std::vector<std::pair<float, Color>>& rings);
    // Copies src into the target at (dx, dy), source-over, optionally mirrored horizontally.
    void blit(const Texture& src, int dx, int dy, bool mirrorX = false);

    // Shapes are painted in tiles of kTile x kTile pixels; tiles far from an edge are
    // skipped or filled without per-pixel distances.
    static constexpr int kTile = 4;

    struct Xf {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
        float s = 1;                                       // uniform scale
    };

private:
    // Paints a shape given by its signed distance (local units, negative inside) over a
    // local bounding box; col(local point) gives the paint colour.
    // `slack` widens the tile skipping margin for distance estimates that are not exact.
    template <class Sdf, class Col>
    void paintShape(float x0, float y0, float x1, float y1, float inset, const Sdf& sdf, const Col& col,
                    float slack = 1.f);
    template <class Sdf>
    void paintShape(float x0, float y0, float x1, float y1, float inset, const Sdf& sdf, Color c,
                    float slack = 1.f);
    // The outline colour of an outlined shape, under where its fill will go.
    template <class Sdf>
    void outlinePass(float x0, float y0, float x1, float y1, const Sdf& sdf, Color fill, Color outline,
                     float stroke, float slack);
    // Visits the pixels of a transformed local box in small tiles: tile(local centre) may
    // skip a tile, pix(px, py, local x, local y) runs for every pixel of the others.
    template <class TileFn, class PixFn>
    void scan(float x0, float y0, float x1, float y1, const TileFn& tile, const PixFn& pix);
    // Fast path for rects that stay axis-aligned (no rotation, no tone): exact area
    // coverage, rowColor(local y) per row. False when it does not apply.
    template <class RowCol>
    bool fillAxisRect(float x, float y, float w, float h, const RowCol& rowColor);

    struct Tone {
        bool on = false;
        float sx = 0, sy = 0, shade = 1;
        float hx = 0, hy = 0, light = 1;
    };

    Texture& t_;
    Tone tone_;
    Xf xf_;
    std::vector<Xf> stack_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    bool mask_ = false;
};

// Helpers
TexturePtr makeTexture(int w, int h);
Color mix(Color a, Color b, float t);
Color shade(Color c, float factor);  // <1 darker, >1 lighter
Color withAlpha(Color c, float a);
// Cubic Bezier through p0..p3 as n+1 points (for polylines and polygons).
std::vector<eng::Vec2> bezier(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, int n = 16);
// Arc of a circle (angles in radians, y down) as n+1 points.
std::vector<eng::Vec2> arcPoints(float cx, float cy, float r, float a0, float a1, int n = 16);
// Packing between eng::Color (0..1 floats) and the texture's 0xAABBGGRR pixels.
uint32_t pack(Color c);
Color unpack(uint32_t p);

}  // namespace art
