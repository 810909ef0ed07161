/*
 * Draws small shapes and text into blank textures and checks the pixels that result. Two kinds of
 * measurement carry most tests: the colour or alpha of a chosen pixel, and the summed alpha of the
 * whole texture, which stands for the covered area. Painting accumulates in a texture, so within a
 * test later steps often build on what earlier ones left there, and their order matters. Expected
 * values come from plain geometry and from the source-over formula.
 */
#include "content/art/painter.h"

#include <gtest/gtest.h>

namespace art {
namespace {

Color px(const Texture& t, int x, int y) { return unpack(t.at(x, y)); }
float alphaAt(const Texture& t, int x, int y) { return px(t, x, y).a; }

// Sums coverage instead of counting pixels: an opaque pixel adds 1 and a half-transparent one
// about 0.5, so soft edges still add up to the geometric area.
float inkedArea(const Texture& t) {
    float a = 0;
    for (uint32_t p : t.pixels) a += float(p >> 24) / 255.f;
    return a;
}

TEST(PainterTest, ShapesCoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* name;
        void (*draw)(Painter&);
        float area;
        int insideX, insideY, outsideX, outsideY;
    };
    // Each area is the exact one of the shape in pixels. The round rect, for example, is 40 x 40
    // less what four corners of radius 10 cut off, (4 - pi) * 100, which leaves about 1514.
    const Case cases[] = {
        {"rect", [](Painter& p) { p.fillRect(10, 10, 30, 20, Color::white()); }, 600, 25, 20, 45, 20},
        {"half-pixel rect", [](Painter& p) { p.fillRect(10.5f, 10, 30, 20, Color::white()); }, 600, 25, 20,
         45, 20},
        {"circle", [](Painter& p) { p.fillCircle(32, 32, 20, Color::white()); }, 3.14159f * 400, 32, 32, 5,
         5},
        {"ellipse", [](Painter& p) { p.fillEllipse(32, 32, 25, 10, Color::white()); }, 3.14159f * 250, 50, 32,
         32, 45},
        {"round rect", [](Painter& p) { p.fillRoundRect(4, 4, 40, 40, 10, Color::white()); },
         1600 - (4 - 3.14159f) * 100, 24, 24, 5, 5},
        {"triangle",
         [](Painter& p) {
             p.fillPolygon({{0, 0}, {40, 0}, {0, 40}}, Color::white());
         },
         800, 10, 10, 35, 35},
        {"concave",
         [](Painter& p) {
             // The notch (0,40), (20,10), (40,40) has base 40 and height 30, so it takes 600 from
             // the square. The outside point (20, 30) lies in that notch and would be inked if the
             // polygon were filled as its convex hull.
             p.fillPolygon({{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}}, Color::white());
         },
         1600 - 600, 5, 20, 20, 30},
        {"line", [](Painter& p) { p.line(10, 30, 50, 30, 6, Color::white()); }, 40 * 6 + 3.14159f * 9, 30, 30,
         30, 40},
    };
    for (const Case& c : cases) {
        Texture t(64, 64);
        Painter p(t);
        c.draw(p);
        // The slack is 2% plus 2 pixels, so an area of 600 may be off by 14.
        EXPECT_NEAR(inkedArea(t), c.area, c.area * 0.02f + 2) << c.name;
        EXPECT_FLOAT_EQ(alphaAt(t, c.insideX, c.insideY), 1.f) << c.name;
        EXPECT_FLOAT_EQ(alphaAt(t, c.outsideX, c.outsideY), 0.f) << c.name;
    }
    // The edge of a circle is anti-aliased: some pixels are partly covered.
    Texture t(64, 64);
    Painter(t).fillCircle(32, 32, 20.3f, Color::white());
    int partial = 0;
    for (uint32_t p : t.pixels) partial += (p >> 24) > 0 && (p >> 24) < 255;
    EXPECT_GT(partial, 40);
}

TEST(PainterTest, SourceOverBlendsStraightAlpha) {
    Texture t(4, 1);
    Painter p(t);
    p.fillRect(0, 0, 4, 1, Color(1, 0, 0, 1));
    // Only the left two pixels get the blue, so pixel 3 still shows the untouched red. On the
    // left, half blue over opaque red gives 0.5 of each and stays opaque.
    p.fillRect(0, 0, 2, 1, Color(0, 0, 1, 0.5f));
    Color a = px(t, 0, 0), b = px(t, 3, 0);
    EXPECT_NEAR(a.r, 0.5f, 0.01f);
    EXPECT_NEAR(a.b, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(a.a, 1.f);
    EXPECT_EQ(b, Color(1, 0, 0, 1));
    // Half-transparent paint over nothing keeps its colour and its alpha.
    Texture u(2, 1);
    Painter q(u);
    q.fillRect(0, 0, 2, 1, Color(0, 1, 0, 0.5f));
    EXPECT_NEAR(px(u, 0, 0).g, 1.f, 0.01f);
    EXPECT_NEAR(px(u, 0, 0).a, 0.5f, 0.01f);
    // The second coat covers half of what was still clear: 0.5 + 0.5 * 0.5 = 0.75.
    q.fillRect(0, 0, 2, 1, Color(0, 1, 0, 0.5f));
    EXPECT_NEAR(px(u, 0, 0).a, 0.75f, 0.01f);
}

TEST(PainterTest, OutlinedShapesHaveTheStrokeInsideTheEdge) {
    Texture t(64, 64);
    Painter p(t);
    // With radius 20 and a stroke of 4 the ink fills radii 16 to 20. The probes at 18 and 22 would
    // both be inked if the stroke were centred on the edge with a greater width or laid outside
    // it.
    p.circle(32, 32, 20, Color(1, 1, 1), Color(0, 0, 0), 4);
    EXPECT_EQ(px(t, 32, 32), Color(1, 1, 1));       // fill
    EXPECT_EQ(px(t, 32 + 18, 32), Color(0, 0, 0));  // stroke band 16..20
    EXPECT_FLOAT_EQ(alphaAt(t, 32 + 22, 32), 0.f);  // outside
}

TEST(PainterTest, ClipMaskAndTransformRestrictAndMoveDrawing) {
    Texture t(32, 32);
    Painter p(t);
    p.setClip(0, 0, 16, 32);
    p.fillRect(0, 0, 32, 32, Color::white());
    // The clip has to go before the mask is tried. Otherwise the clip alone would keep (24, 8)
    // empty and the mask check would prove nothing.
    p.clearClip();
    EXPECT_FLOAT_EQ(alphaAt(t, 8, 8), 1.f);
    EXPECT_FLOAT_EQ(alphaAt(t, 24, 8), 0.f);

    p.setMaskToExisting(true);
    p.fillRect(0, 0, 32, 32, Color(1, 0, 0));
    p.setMaskToExisting(false);
    EXPECT_EQ(px(t, 8, 8), Color(1, 0, 0));
    EXPECT_FLOAT_EQ(alphaAt(t, 24, 8), 0.f);

    Texture u(32, 32);
    Painter q(u);
    q.save();
    // The scale applies inside the translation: corner (4, 4) becomes 16 + 2 * 4 = 24, so the
    // square covers 8 x 8 = 64 pixels.
    q.translate(16, 16);
    q.scale(2);
    q.fillRect(0, 0, 4, 4, Color::white());  // lands on 16..24
    q.restore();
    EXPECT_FLOAT_EQ(alphaAt(u, 20, 20), 1.f);
    EXPECT_FLOAT_EQ(alphaAt(u, 25, 20), 0.f);
    EXPECT_NEAR(inkedArea(u), 64.f, 0.5f);
    // Starts from the restored transform. The point (0, 0) is first moved to (-8, 0) and then
    // mirrored to (8, 0); a leftover translate or scale would change the result.
    q.mirrorX();
    q.translate(-8, 0);
    EXPECT_EQ(q.apply({0, 0}), eng::Vec2(8, 0));
}

TEST(PainterTest, TextOutlineShadowAndSilhouetteAddPixels) {
    Texture t(200, 100);
    Painter p(t);
    p.text("Hi", 100, 70, 60, Color::white());
    float plain = inkedArea(t);
    EXPECT_GT(plain, 300.f);
    // Centred on cx.
    int minX = 200, maxX = 0;
    // Finds the first and last columns with ink more than half opaque, leaving out faint edge
    // pixels. The bounds start crossed over so that the first such pixel sets both.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((t.at(x, y) >> 24) > 128) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_NEAR((minX + maxX) / 2.f, 100.f, 4.f);

    Texture u(200, 100);
    Painter q(u);
    q.text("Hi", 100, 70, 60, Color::white(), Color(0, 0, 0), 4);
    EXPECT_GT(inkedArea(u), plain * 1.4f);

    Texture s(40, 40);
    Painter r(s);
    r.fillRect(10, 10, 10, 10, Color::white());
    // The square covers 10 to 19, so an outline of 3 reaches out to column 7: column 8 is ink and
    // column 4 stays clear.
    r.outlineSilhouette(3, Color(0, 0, 0));
    EXPECT_EQ(px(s, 15, 15), Color::white());
    EXPECT_EQ(px(s, 8, 15), Color(0, 0, 0));
    EXPECT_FLOAT_EQ(alphaAt(s, 4, 15), 0.f);
    r.dropShadow(5, 5, 2, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(px(s, 15, 15), Color::white());
    // This pixel lies beyond the outlined square, which ends at 22, so its alpha can only come
    // from the shadow. The white pixel checked before it shows that the shadow goes underneath.
    EXPECT_GT(alphaAt(s, 27, 27), 0.1f);
}

TEST(PainterTest, NoiseIsDeterministicAndInRange) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 500; ++i) {
        float n = Painter::noise(i * 0.37f, i * 0.11f, 7);
        EXPECT_EQ(n, Painter::noise(i * 0.37f, i * 0.11f, 7));
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    // A nearly constant function would pass the range checks, so the values must also spread over
    // more than half the range.
    EXPECT_GT(hi - lo, 0.5f);
    EXPECT_NE(Painter::noise(3.3f, 4.4f, 1), Painter::noise(3.3f, 4.4f, 2));
}

}  // namespace
}  // namespace art
