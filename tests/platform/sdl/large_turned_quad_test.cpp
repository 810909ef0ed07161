// A large turned picture keeps to its own texels in the software renderer (it read, and
// could crash on, memory outside its texture), and the slices
// of a nine-slice picture meet on whole pixels at any scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace eng {
namespace {

constexpr uint32_t kRed = 0xff0000ff, kGreen = 0xff00ff00;

TEST(LargeTurnedQuad, ReadsOnlyItsOwnTexture) {
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.init(1600, 1600, error)) << error;
    // 600 texels, left half red, right half green: as wide as the chest's light burst.
    auto tex = std::make_shared<Texture>(600, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) tex->at(x, y) = x < 300 ? kRed : kGreen;
    DrawList list;
    list.reset(1600, 1600, Color::black());
    DrawItem it;
    it.texture = tex.get();
    it.src = {0, 0, 600, 600};
    it.color = Color::white();
    // 1300 pixels a side, turned by 10 degrees about the middle of the target.
    const float a = 10 * kDegToRad, h = 650;
    const Vec2 c{800, 800}, corner[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i)
        it.quad[i] = {c.x + corner[i].x * std::cos(a) - corner[i].y * std::sin(a),
                      c.y + corner[i].x * std::sin(a) + corner[i].y * std::cos(a)};

    list.items.push_back(it);
    backend.present(list);
    int red = 0, green = 0, other = 0;
    for (int y = 300; y < 1300; y += 7)
        for (int x = 300; x < 1300; x += 7) {
            const uint32_t p = backend.pixel(x, y) | 0xff000000u;
            if (p == kRed)
                ++red;
            else if (p == kGreen)
                ++green;
            else
                ++other;
        }
    EXPECT_EQ(other, 0);
    EXPECT_GT(red, 8000);
    EXPECT_GT(green, 8000);
    // Left of the middle line (turned with the quad) it is red, right of it green.
    EXPECT_EQ(backend.pixel(600, 800) | 0xff000000u, kRed);
    EXPECT_EQ(backend.pixel(1000, 800) | 0xff000000u, kGreen);
}

TEST(NineSlice, SliceEdgesFallOnWholePixels) {
    auto tex = std::make_shared<Texture>(64, 64);
    auto sprite = Sprite::whole(tex);
    for (float& b : sprite->border) b = 20;
    Image img;
    img.sprite = sprite;
    for (float scale : {0.6667f, 1.f, 1.0833f, 1.4222f}) {
        DrawList out;
        img.emitUI(out, {10.3f, 20.7f, 301.45f, 97.2f}, scale);
        ASSERT_EQ(out.items.size(), 9u) << scale;
        for (const DrawItem& q : out.items)
            for (const Vec2& v : q.quad) {
                EXPECT_EQ(v.x, std::round(v.x)) << scale;
                EXPECT_EQ(v.y, std::round(v.y)) << scale;
            }
        // Neighbours share their edge: the middle slice starts where the left one ends.
        EXPECT_EQ(out.items[0].quad[1].x, out.items[1].quad[0].x) << scale;
        EXPECT_EQ(out.items[0].quad[3].y, out.items[3].quad[0].y) << scale;
    }
}

}  // namespace
}  // namespace eng
