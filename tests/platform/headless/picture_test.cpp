// Pictures away from the screen: a view of the world through a framing of its own, drawn by
// the headless backend's software renderer, with an overlay, leaving the screen and the
// camera as they were; and the reasons when no picture can be made.
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/sprite_renderer.h"

namespace eng {
namespace {

// 0xRRGGBB of a PNG's pixel.
uint32_t pixelOf(const std::vector<uint8_t>& png, int x, int y, int* w = nullptr, int* h = nullptr) {
    int width = 0, height = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &n, 4);
    if (!px) return 0xDEADBEEF;
    const unsigned char* p = px + (size_t(y) * size_t(width) + size_t(x)) * 4;
    const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    stbi_image_free(px);
    if (w) *w = width;
    if (h) *h = height;
    return rgb;
}

TexturePtr solid(uint32_t abgr) {
    auto t = std::make_shared<Texture>(4, 4);
    for (uint32_t& p : t->pixels) p = abgr;
    return t;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(backend.init(200, 100, why)) << why;
        Scene& s = engine.scene();
        s.load();
        GameObject* co = s.create("cam");
        co->transform().setPosition({0, 0, -10});
        cam = co->addComponent<Camera>();
        cam->orthographicSize = 1;
        cam->backgroundColor = Color::rgb8(0, 0, 255);
        // A red square of 4 x 4 world units far off to the right, out of the camera's view.
        GameObject* o = s.create("square");
        o->transform().setPosition({50, 20, 0});
        o->transform().setLocalScale({100, 100, 1});  // 4 pixels of art at 100 per unit, times 100
        o->addComponent<SpriteRenderer>()->setSprite(Sprite::whole(solid(0xFF0000FF)));
        s.finishBuild();
    }

    HeadlessBackend backend;
    Engine engine;
    Camera* cam = nullptr;
};

TEST_F(PictureTest, TheViewIsDrawnThroughItsOwnFramingAndTheScreenIsLeftAlone) {
    PictureView view;
    view.centre = {50, 20};
    view.orthographicSize = 4;  // 8 units tall: the square fills the middle half
    view.width = 160;
    view.height = 80;
    int follows = 0;
    std::vector<uint8_t> png;
    std::string why;
    const bool drawn = drawViewPicture(
        view,
        [&] {
            ++follows;
            if (follows == 1) {  // the framing is in place for whatever follows the camera
                EXPECT_EQ(Screen::width, 160);
                EXPECT_FLOAT_EQ(cam->transform().position().x, 50);
            }
        },
        [](DrawList& out) {
            DrawItem it;  // a green square over the top left corner, in the picture's pixels
            it.color = Color::rgb8(0, 255, 0);
            it.quad[0] = {0, 0}, it.quad[1] = {10, 0}, it.quad[2] = {10, 10}, it.quad[3] = {0, 10};
            out.items.push_back(it);
            EXPECT_EQ(out.width, 160);
            EXPECT_EQ(out.height, 80);
        },
        png, why);
    ASSERT_TRUE(drawn) << why;
    EXPECT_EQ(follows, 2) << "once in the picture's framing, once after";
    int w = 0, h = 0;
    EXPECT_EQ(pixelOf(png, 80, 40, &w, &h), 0xFF0000u) << "the square in the middle";
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(pixelOf(png, 80, 5), 0x0000FFu) << "the camera's background above it";
    EXPECT_EQ(pixelOf(png, 5, 5), 0x00FF00u) << "the overlay on top";
    // Everything as it was.
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 100);
    EXPECT_EQ(cam->transform().position(), (Vec3{0, 0, -10}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1);
}

TEST_F(PictureTest, WhatCannotBeDrawnSaysWhy) {
    std::vector<uint8_t> png;
    std::string why;
    EXPECT_FALSE(drawViewPicture({{0, 0}, 1, 0, 80}, {}, {}, png, why));
    EXPECT_NE(why.find("0 x 80"), std::string::npos) << why;
    EXPECT_FALSE(drawViewPicture({{0, 0}, 1, kMaxPictureSide + 1, 80}, {}, {}, png, why));
    EXPECT_FALSE(drawViewPicture({{0, 0}, 0, 80, 80}, {}, {}, png, why));
    ASSERT_TRUE(canDrawPictures());
    setPictureDrawer({});
    EXPECT_FALSE(drawViewPicture({{0, 0}, 1, 80, 80}, {}, {}, png, why));
    EXPECT_EQ(why, "this version of the game draws no pictures");
    EXPECT_EQ(Screen::width, 200) << "nothing was touched";
}

TEST(PictureBackends, AHeadlessBackendDrawsPicturesWhileItLives) {
    {
        HeadlessBackend b;
        std::string why;
        ASSERT_TRUE(b.init(8, 8, why)) << why;
        EXPECT_TRUE(canDrawPictures());
    }
    EXPECT_FALSE(canDrawPictures());
}

}  // namespace
}  // namespace eng
