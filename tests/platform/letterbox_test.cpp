#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(LetterboxTest, TheGameTakesTheWholeOfAPortraitWindowAndTheMiddleOfAWideOne) {
    struct Case {
        int w, h;
        Rect game;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},   // 9:16
        {1080, 2520, {0, 0, 1080, 2520}},   // 9:21
        {1536, 2048, {0, 0, 1536, 2048}},   // 3:4 exactly
        {1920, 1080, {555, 0, 810, 1080}},  // landscape
        {1000, 1000, {125, 0, 750, 1000}},  // square
        {1921, 1080, {555, 0, 810, 1080}},  // an odd pixel goes to the right bar
        {0, 100, {0, 0, 0, 100}},           // nothing to split
    };
    for (const Case& c : cases) EXPECT_EQ(Letterbox::gameRect(c.w, c.h), c.game) << c.w << " x " << c.h;
}

TEST(LetterboxTest, BarsPaintEverythingButTheGameAndDarkenTowardsIt) {
    Texture window(400, 100);
    const Rect game = Letterbox::gameRect(window.width, window.height);
    Letterbox::paintBars(window, game);
    auto alpha = [](uint32_t p) { return p >> 24; };
    auto blue = [](uint32_t p) { return (p >> 16) & 0xffu; };
    for (int y : {0, 50, 99}) {
        EXPECT_EQ(window.at(int(game.x) + 10, y), 0u) << "the game's part is left as it was";
        EXPECT_EQ(alpha(window.at(0, y)), 255u);
        EXPECT_EQ(alpha(window.at(399, y)), 255u);
        // The game casts a shadow on the bars beside it.
        EXPECT_LT(blue(window.at(int(game.x) - 1, y)), blue(window.at(0, y)));
        EXPECT_LT(blue(window.at(int(game.x + game.w), y)), blue(window.at(399, y)));
    }
    EXPECT_GT(blue(window.at(2, 0)), blue(window.at(2, 99)));  // deeper towards the bottom
}

}  // namespace
}  // namespace eng
