#include "platform/sdl/sdl_draw.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/headless/headless_backend.h"
#include "platform/platform_test_support.h"

namespace eng {
namespace {

int red(uint32_t p) { return int(p & 0xff); }
int green(uint32_t p) { return int((p >> 8) & 0xff); }
int blue(uint32_t p) { return int((p >> 16) & 0xff); }

constexpr uint32_t kRed = 0xff0000ff, kGreen = 0xff00ff00, kBlue = 0xffff0000, kWhite = 0xffffffff;

#define EXPECT_RGB(p, r, g, b)                 \
    do {                                       \
        uint32_t px_ = (p);                    \
        EXPECT_NEAR(red(px_), (r), 3) << #p;   \
        EXPECT_NEAR(green(px_), (g), 3) << #p; \
        EXPECT_NEAR(blue(px_), (b), 3) << #p;  \
    } while (0)

DrawItem quad(const Texture* tex, Rect src, Rect dst, Color c = Color::white()) {
    DrawItem it;
    it.texture = tex;
    it.src = src;
    it.color = c;
    it.quad[0] = {dst.x, dst.y};
    it.quad[1] = {dst.x + dst.w, dst.y};
    it.quad[2] = {dst.x + dst.w, dst.y + dst.h};
    it.quad[3] = {dst.x, dst.y + dst.h};
    return it;
}

// Draws lists into a 200 x 200 offscreen target through the headless backend.
class SdlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.init(200, 200, error)) << error;
        list.reset(200, 200, Color::black());
        // The left 32 x 32: red, green / white, blue quarters; the right half black, outside
        // the source rectangle. (The software renderer maps turned triangles in whole texels,
        // so the quarters are large enough to tell apart.)
        corners = std::make_shared<Texture>(64, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                corners->at(x, y) = x >= 32  ? 0xff000000
                                    : y < 16 ? (x < 16 ? kRed : kGreen)
                                             : (x < 16 ? kWhite : kBlue);
        white = std::make_shared<Texture>(1, 1);
        white->at(0, 0) = kWhite;
    }
    void draw() { backend.present(list); }
    uint32_t at(int x, int y) { return backend.pixel(x, y); }
    const SdlDraw::Stats& stats() { return backend.draw()->lastStats(); }
    // How many pixels of the last frame differ from these (all of them if the sizes differ).
    int pixelsUnlike(const std::vector<uint32_t>& want) {
        if (want.size() != 200u * 200u) return 200 * 200;
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) differ += at(x, y) != want[size_t(y) * 200 + size_t(x)];
        return differ;
    }

    HeadlessBackend backend;
    DrawList list;
    TexturePtr corners, white;
};

TEST_F(SdlDrawTest, ClearsThenBlendsSolidQuads) {
    list.clear = Color(1, 0, 0, 1);
    list.items.push_back(quad(nullptr, {}, {100, 0, 100, 200}, Color(0, 0, 1, 0.5f)));
    draw();
    EXPECT_RGB(at(50, 100), 255, 0, 0);
    EXPECT_RGB(at(150, 100), 128, 0, 128);
}

TEST_F(SdlDrawTest, CornersMapTheSourceRectangleAndMayTurnOrMirror) {
    const Rect src{0, 0, 32, 32};
    DrawItem plain = quad(corners.get(), src, {0, 0, 100, 100});
    DrawItem mirrored = plain;  // flipped in x: the source's left edge on the right
    std::swap(mirrored.quad[0], mirrored.quad[1]);
    std::swap(mirrored.quad[2], mirrored.quad[3]);
    for (Vec2& v : mirrored.quad) v.x += 100;
    DrawItem turned = plain;  // a quarter turn clockwise, in the lower half
    turned.quad[0] = {100, 100};
    turned.quad[1] = {100, 200};
    turned.quad[2] = {0, 200};
    turned.quad[3] = {0, 100};
    list.items = {plain, mirrored, turned};
    draw();
    EXPECT_RGB(at(25, 25), 255, 0, 0);
    EXPECT_RGB(at(75, 25), 0, 255, 0);
    EXPECT_RGB(at(25, 75), 255, 255, 255);
    EXPECT_RGB(at(75, 75), 0, 0, 255);
    EXPECT_RGB(at(125, 25), 0, 255, 0);
    EXPECT_RGB(at(175, 25), 255, 0, 0);
    EXPECT_RGB(at(125, 75), 0, 0, 255);
    EXPECT_RGB(at(175, 75), 255, 255, 255);
    EXPECT_RGB(at(25, 125), 255, 255, 255);
    EXPECT_RGB(at(75, 125), 255, 0, 0);
    EXPECT_RGB(at(75, 175), 0, 255, 0);
    EXPECT_RGB(at(25, 175), 0, 0, 255);
}

TEST_F(SdlDrawTest, ColourModulatesAndAlphaBlends) {
    list.clear = Color(0, 0, 1, 1);
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {0, 0, 100, 100}, Color(0, 1, 0, 1)));
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {100, 0, 100, 100}, Color(1, 1, 1, 0.5f)));
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {0, 100, 100, 100}, Color(1, 1, 1, 0)));
    draw();
    EXPECT_RGB(at(50, 50), 0, 255, 0);
    EXPECT_RGB(at(150, 50), 128, 128, 255);
    EXPECT_RGB(at(50, 150), 0, 0, 255);  // fully transparent: nothing drawn
    EXPECT_EQ(stats().items, 2u);
}

TEST_F(SdlDrawTest, RunsOfOneTextureGoOutTogether) {
    for (int i = 0; i < 3; ++i)
        list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {float(i) * 10, 0, 10, 10}));
    list.items.push_back(quad(nullptr, {}, {0, 50, 10, 10}));
    list.items.push_back(quad(nullptr, {}, {20, 50, 10, 10}));
    list.items.push_back(quad(corners.get(), {0, 0, 32, 32}, {0, 100, 10, 10}));
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {50, 100, 10, 10}));
    draw();
    EXPECT_EQ(stats().items, 7u);
    EXPECT_EQ(stats().batches, 4u);
}

TEST_F(SdlDrawTest, UploadsOncePerVersionAndDropsIdleTextures) {
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {0, 0, 200, 200}));
    draw();
    EXPECT_EQ(stats().uploads, 1u);
    draw();
    EXPECT_EQ(stats().uploads, 0u);
    white->at(0, 0) = kGreen;
    draw();
    EXPECT_RGB(at(100, 100), 255, 255, 255);  // same version: the cached pixels
    ++white->version;
    draw();
    EXPECT_EQ(stats().uploads, 1u);
    EXPECT_RGB(at(100, 100), 0, 255, 0);
    EXPECT_EQ(backend.draw()->cachedTextures(), 1u);
    // Unused for a while: dropped; used again: uploaded again.
    list.items.clear();
    for (int i = 0; i < SdlDraw::kIdleFrames + 61; ++i) draw();
    EXPECT_EQ(backend.draw()->cachedTextures(), 0u);
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {0, 0, 200, 200}));
    draw();
    EXPECT_EQ(stats().uploads, 1u);
}

TEST_F(SdlDrawTest, BadItemsAreSkippedAndTheRestDrawn) {
    test::LogCapture log;
    auto broken = std::make_shared<Texture>(4, 4);
    broken->pixels.resize(3);  // fewer pixels than its size says
    auto empty = std::make_shared<Texture>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    list.items.push_back(quad(broken.get(), {0, 0, 4, 4}, {0, 0, 200, 200}));
    list.items.push_back(quad(empty.get(), {0, 0, 1, 1}, {0, 0, 200, 200}));
    list.items.push_back(quad(nullptr, {}, {nan, 0, 200, 200}));
    list.items.push_back(quad(white.get(), {0, 0, 1, 1}, {0, 0, 100, 100}, Color(1, 0, 0, 1)));
    draw();
    draw();
    EXPECT_RGB(at(50, 50), 255, 0, 0);
    EXPECT_RGB(at(150, 150), 0, 0, 0);
    EXPECT_EQ(stats().items, 1u);
    // One line per bad texture, not one per frame.
    EXPECT_EQ(log.matching({"not drawn"}).size(), 2u);
}

// A source rectangle reaching past its texture (a floor record out of range in a city file)
// draws the texture's edge, and the quads drawn with it in the same batch still show.
TEST_F(SdlDrawTest, ASourceRectanglePastItsTextureHidesNothingElse) {
    list.items.push_back(quad(corners.get(), {-20, 0, 200, 32}, {0, 0, 100, 100}));
    list.items.push_back(quad(corners.get(), {0, 0, 16, 16}, {100, 100, 100, 100}));
    draw();
    EXPECT_EQ(stats().items, 2u);
    EXPECT_RGB(at(150, 150), 255, 0, 0);  // the second quad: the red quarter
    EXPECT_RGB(at(5, 5), 255, 0, 0);      // the first starts at the texture's left edge
}

// The pixels of one item drawn by SDL's software renderer as it is, without the clip:
// the same target size, clear colour, texture format, blending and filtering as SdlDraw.
std::vector<uint32_t> drawnUnclipped(const DrawItem& item, int w, int h) {
    std::vector<uint32_t> out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    const Texture& tex = *item.texture;
    SDL_Texture* t =
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex.width, tex.height)
          : nullptr;
    if (t) {
        std::vector<uint32_t> px = SdlDraw::bleedEdges(tex);
        for (uint32_t& p : px) p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_UpdateTexture(t, nullptr, px.data(), tex.width * 4);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        auto ch = [](float v) { return Uint8(std::lround(v * 255.f)); };
        const SDL_Color c{ch(item.color.r), ch(item.color.g), ch(item.color.b), ch(item.color.a)};
        const float tw = float(tex.width), th = float(tex.height);
        const float u0 = item.src.x / tw, v0 = item.src.y / th;
        const float u1 = (item.src.x + item.src.w) / tw, v1 = (item.src.y + item.src.h) / th;
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{item.quad[i].x, item.quad[i].y}, c, uv[i]};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, t, v, 4, idx, 6);
        SDL_RenderPresent(r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t p = static_cast<const uint32_t*>(
                    surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
                out.push_back(0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu));
            }
    }
    if (t) SDL_DestroyTexture(t);
    if (r) SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
    return out;
}

TEST_F(SdlDrawTest, QuadsOfOneColourCrossingTheEdgesAreClippedToTheSamePixels) {
    auto earth = std::make_shared<Texture>(4, 4);
    for (uint32_t& p : earth->pixels) p = 0xc0305a8au;  // one colour, partly transparent
    auto corner = [](float x, float y, float w, float h) { return Rect{x, y, w, h}; };
    // Far past every edge, past one or two, at fractions of a pixel, and wholly outside.
    const Rect cases[] = {corner(-2340.4f, 120.3f, 5760.7f, 2400.2f), corner(-10.8f, -19.2f, 221.6f, 238.4f),
                          corner(150.6f, 20.5f, 80.3f, 60.7f),        corner(-0.6f, -0.4f, 30.4f, 250.f),
                          corner(20.25f, 185.75f, 100.5f, 19.5f),     corner(-500.f, -500.f, 400.f, 900.f)};
    for (const Rect& r : cases) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.y << ", " << r.w << " x " << r.h);
        const DrawItem item = quad(earth.get(), {0, 0, 4, 4}, r, Color(0.9f, 0.5f, 1, 0.8f));
        list.items = {item};
        draw();
        EXPECT_EQ(stats().clipped, 1u);
        EXPECT_EQ(pixelsUnlike(drawnUnclipped(item, 200, 200)), 0);
    }
    // Inside the target, or of more than one colour: drawn as they are.
    list.items = {quad(earth.get(), {0, 0, 4, 4}, {10, 10, 50, 50}),
                  quad(corners.get(), {0, 0, 32, 32}, {-100, -100, 400, 400})};
    draw();
    EXPECT_EQ(stats().clipped, 0u);
    EXPECT_EQ(stats().items, 2u);
}

TEST_F(SdlDrawTest, QuadsOfRowsOfOneColourCrossingTheEdgesDrawTheSamePixelsUnscaled) {
    auto sky = std::make_shared<Texture>(8, 64);  // a gradient down, partly transparent at the top
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 8; ++x)
            sky->at(x, y) = uint32_t(std::min(255, 120 + y * 3)) << 24 | uint32_t(255 - y * 2) << 16 |
                            uint32_t(y * 4) << 8 | uint32_t(30 + y);
    auto corner = [](float x, float y, float w, float h) { return Rect{x, y, w, h}; };
    // A sky a little larger than the target (as the camera's cover is), one past one edge
    // only, taller than wide, from part of the texture, and wholly outside.
    const struct {
        Rect dst;
        Rect src;
        Color color;
    } cases[] = {{corner(-2.04f, -3.92f, 204.08f, 207.84f), {0, 0, 8, 64}, Color(0.8f, 0.9f, 1, 1)},
                 {corner(12.5f, -50.25f, 120.75f, 240.5f), {0, 0, 8, 64}, Color(1, 1, 1, 0.6f)},
                 {corner(-30.3f, 40.6f, 300.9f, 90.1f), {2, 10, 4, 30}, Color(1, 0.5f, 0.25f, 1)},
                 {corner(-0.6f, -0.4f, 30.4f, 250.f), {0, 0, 8, 64}, Color(1, 1, 1, 1)},
                 {corner(-500.f, -500.f, 400.f, 900.f), {0, 0, 8, 64}, Color(1, 1, 1, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst.x << ", " << c.dst.y << ", " << c.dst.w << " x " << c.dst.h);
        const DrawItem item = quad(sky.get(), c.src, c.dst, c.color);
        list.items = {item};
        draw();
        draw();                                                  // again, from the column kept
        EXPECT_EQ(stats().unscaled, &c == &cases[4] ? 0u : 1u);  // (nothing of the last is inside)
        EXPECT_EQ(pixelsUnlike(drawnUnclipped(item, 200, 200)), 0);
    }
    // Only a few columns are kept, whatever the number of heights drawn (a zoom).
    for (int i = 0; i < 20; ++i) {
        list.items = {quad(sky.get(), {0, 0, 8, 64}, {-10, -10, 220, 220.f + float(i) * 7.3f})};
        draw();
        EXPECT_EQ(stats().unscaled, 1u);
    }
    EXPECT_LE(backend.draw()->keptColumns(), SdlDraw::kColumnsKept);
    // Rows of more than one colour are drawn as they are.
    list.items = {quad(corners.get(), {0, 0, 32, 32}, {-100, -100, 400, 400})};
    draw();
    EXPECT_EQ(stats().unscaled, 0u);
}

TEST(SdlDrawBleedTest, TransparentNeighboursTakeTheColourOfVisiblePixels) {
    Texture t(3, 3);
    t.at(1, 1) = 0xff0000ff;  // opaque red in the middle
    t.at(0, 0) = 0x00000000;
    Texture far(4, 1);
    far.at(0, 0) = 0x80ff0000;  // half-transparent blue
    far.at(1, 0) = 0xff00ff00;  // opaque green
    std::vector<uint32_t> a = SdlDraw::bleedEdges(t);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            uint32_t p = a[size_t(y) * 3 + size_t(x)];
            EXPECT_EQ(p, x == 1 && y == 1 ? 0xff0000ffu : 0x000000ffu) << x << "," << y;
        }
    std::vector<uint32_t> b = SdlDraw::bleedEdges(far);
    EXPECT_EQ(b[0], 0x80ff0000u);  // visible pixels keep their colour
    EXPECT_EQ(b[1], 0xff00ff00u);
    EXPECT_EQ(b[2], 0x0000ff00u);  // next to green
    EXPECT_EQ(b[3], 0x00000000u);  // two away: nothing filters into it
}

TEST(SdlDrawBleedTest, MixedNeighboursAreWeightedByAlpha) {
    Texture t(3, 1);
    t.at(0, 0) = 0xff0000ff;  // red, opaque
    t.at(2, 0) = 0x55ff0000;  // blue, a third
    uint32_t p = SdlDraw::bleedEdges(t)[1];
    EXPECT_EQ(p >> 24, 0u);
    EXPECT_EQ(red(p), 255 * 255 / (255 + 0x55));
    EXPECT_EQ(blue(p), 255 * 0x55 / (255 + 0x55));
}

TEST_F(SdlDrawTest, SavesAnOpaquePngOfTheFrame) {
    test::TempDir dir;
    list.clear = Color(0, 1, 0, 0);  // a transparent clear still makes an opaque image
    list.items.push_back(quad(nullptr, {}, {0, 0, 50, 200}, Color(1, 0, 0, 1)));
    draw();
    std::string path = dir.file("frame.png");
    ASSERT_TRUE(backend.savePng(path));
    int w = 0, h = 0, n = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(path.c_str(), &w, &h, &n, 4),
                                                       stbi_image_free);
    ASSERT_TRUE(px);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 200);
    const unsigned char* left = px.get() + (100 * 200 + 10) * 4;
    const unsigned char* right = px.get() + (100 * 200 + 150) * 4;
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(right[1], 255);
    EXPECT_EQ(right[3], 255);
    test::LogCapture log;
    EXPECT_FALSE(backend.savePng(dir.file("missing/frame.png")));
    EXPECT_EQ(log.matching({"missing/frame.png"}).size(), 1u);
}

}  // namespace
}  // namespace eng
