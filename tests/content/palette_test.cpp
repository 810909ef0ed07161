#include "content/art/palette.h"

#include <gtest/gtest.h>

#include "content/ui_style.h"

namespace art {
namespace {

TEST(PaletteTest, HexGivesTheSameColourAsItsBytes) {
    struct Case {
        uint32_t rgb;
        int r, g, b;
    };
    const Case cases[] = {
        {0x000000, 0, 0, 0}, {0xffffff, 255, 255, 255}, {0x3a2820, 58, 40, 32}, {0x80ceff, 128, 206, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(hex(c.rgb), eng::Color::rgb8(c.r, c.g, c.b)) << std::hex << c.rgb;
        EXPECT_EQ(hex(c.rgb, 0.5f).a, 0.5f);
    }
}

// The interface's text is outlined in the same ink as the pictures it sits on.
TEST(PaletteTest, InterfaceTextTakesItsColoursFromThePalette) {
    EXPECT_EQ(content::kInk, palette::kInk);
    EXPECT_EQ(content::kCream, palette::kTextCream);
    EXPECT_EQ(content::kGold, palette::kTextGold);
}

}  // namespace
}  // namespace art
