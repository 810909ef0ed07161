/*
 * Tests loading, measuring, laying out and rasterizing text with the default font. Positions are
 * relative to the baseline with y growing downwards, so ink above it has negative y. Most
 * expectations are bounds or ratios, which leaves room for rounding and glyph spacing.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/platform_test_support.h"

namespace eng {
namespace {

// ADD_FAILURE records the failure but does not end the test, so a null font can be returned.
// Callers must stop with ASSERT_TRUE before using it.
std::shared_ptr<Font> font() {
    auto f = defaultFont();
    if (!f) ADD_FAILURE() << "DejaVu Sans Bold is not installed";
    return f;
}

TEST(FontTest, DefaultFontIsCachedAndHasAnAtlasWithInk) {
    auto f = font();
    ASSERT_TRUE(f);
    EXPECT_EQ(f.get(), defaultFont().get());
    auto atlas = f->atlas();
    ASSERT_TRUE(atlas);
    ASSERT_GT(atlas->width, 0);
    ASSERT_GT(atlas->height, 0);
    size_t inked = 0;
    for (uint32_t p : atlas->pixels) {
        // Alpha is the top byte. Pixels without coverage are skipped, so their colour is left
        // unchecked.
        if ((p >> 24) != 0) {
            ++inked;
            EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);  // white glyphs, coverage in alpha
        }
    }
    EXPECT_GT(inked, 10000u);
}

TEST(FontTest, MeasureGrowsWithTextAndScalesWithSize) {
    auto f = font();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->measure("", 40), 0.f);
    float one = f->measure("W", 40), two = f->measure("WW", 40), word = f->measure("WWW Tower", 40);
    EXPECT_GT(one, 0.f);
    EXPECT_GT(two, one);
    EXPECT_GT(word, two);
    EXPECT_NEAR(f->measure("Tower", 80), 2 * f->measure("Tower", 40), 0.5f);
    EXPECT_GT(f->ascent(64), 40.f);
    EXPECT_GT(f->descent(64), 5.f);
    // Both values are positive distances from the baseline and together make up the requested
    // size, so size means the full height and not the height of a capital.
    EXPECT_NEAR(f->ascent(64) + f->descent(64), 64.f, 1.f);
}

TEST(FontTest, LayoutEmitsOneQuadPerVisibleGlyphInsideTheAtlas) {
    auto f = font();
    ASSERT_TRUE(f);
    struct Case {
        std::string text;
        int quads;
    };
    // The space takes up room but gives no quad: "Tovik's Tower" has 13 characters and 12 quads.
    // The two bytes C3 A9 are one character in UTF-8, so "café" gives 4.
    const Case cases[] = {{"", 0},        {"A", 1}, {"A B", 2}, {"Tovik's Tower", 12}, {"caf\xC3\xA9", 4},
                          {"\xFF\xFE", 2} /* invalid bytes: placeholders */};
    auto atlas = f->atlas();
    for (const auto& c : cases) {
        int n = 0;
        float lastX = -1;
        f->layout(c.text, 50, [&](Rect dst, Rect src) {
            ++n;
            EXPECT_GT(dst.w, 0.f);
            EXPECT_GT(dst.h, 0.f);
            // Neighbouring glyphs may overlap a little, so x may step back by up to 5.
            EXPECT_GE(dst.x, lastX - 5.f) << c.text;  // left to right
            lastX = dst.x;
            EXPECT_LT(dst.y, 10.f);  // glyph tops sit above (or near) the baseline
            EXPECT_GE(src.x, 0.f);
            EXPECT_GE(src.y, 0.f);
            EXPECT_LE(src.x + src.w, float(atlas->width));
            EXPECT_LE(src.y + src.h, float(atlas->height));
        });
        EXPECT_EQ(n, c.quads) << c.text;
    }
    // A capital rests on the baseline.
    f->layout("H", 64, [&](Rect dst, Rect) { EXPECT_NEAR(dst.y + dst.h, 0.f, 1.5f); });
}

TEST(FontTest, RasterizeCoversTheLaidOutArea) {
    auto f = font();
    ASSERT_TRUE(f);
    // The limits start inside out, at plus and minus 2^20, so the first pixel replaces them all.
    // With no pixels at all, the checks on total and minY fail.
    int minX = 1 << 20, maxX = -(1 << 20), minY = minX, maxY = maxX;
    float total = 0;
    f->rasterize("Hi", 200, [&](int x, int y, float c) {
        EXPECT_GT(c, 0.f);
        EXPECT_LE(c, 1.f);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        total += c;
    });
    EXPECT_GT(total, 2000.f);
    EXPECT_GE(minX, 0);
    // The extra 2 pixels cover the fraction lost in the cast and the soft edge of the last glyph.
    EXPECT_LE(maxX, int(f->measure("Hi", 200)) + 2);
    EXPECT_LT(minY, -100);  // cap height well above the baseline
    EXPECT_LE(maxY, 2);
}

TEST(FontTest, BadFilesAreLoggedAndRejected) {
    test::TempDir dir;
    test::LogCapture log;
    EXPECT_EQ(Font::load(dir.file("missing.ttf"), 32), nullptr);
    { std::ofstream(dir.file("junk.ttf")) << "this is not a font at all, just some text"; }
    // The temporary stream above is already destroyed, so its text has been written out before the
    // load reads it.
    EXPECT_EQ(Font::load(dir.file("junk.ttf"), 32), nullptr);
    EXPECT_EQ(Font::fromMemory({}, 32), nullptr);
    // The path names a real font, so here the negative size is what is wrong.
    EXPECT_EQ(Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", -3), nullptr);
    // One line is expected for each of the four refusals above.
    EXPECT_EQ(log.matching({"font:"}).size(), 4u);
}

}  // namespace
}  // namespace eng
