/*
 * Tests the backend that runs without a window: it returns the input it was given, draws into
 * memory and keeps its own clock. Each poll moves that clock by one fixed step, which also paces
 * the sound and sets the screen size again. Screen and the audio mixer are shared by the whole
 * process, so tests set or clear what they rely on.
 */
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>

#include "platform/audio_mixer.h"
#include "platform/camera.h"
#include "platform/letterbox.h"
#include "platform/platform_test_support.h"

namespace eng {
namespace {

TEST(HeadlessBackendTest, ClockInputAndScreenSize) {
    HeadlessBackend b(0.25);
    std::string error;
    ASSERT_TRUE(b.init(320, 200, error)) << error;
    EXPECT_EQ(Screen::width, 320);
    EXPECT_EQ(Screen::height, 200);
    // Spoils the size on purpose, so that the checks after the poll can tell whether it was
    // restored.
    Screen::width = Screen::height = 1;
    EXPECT_DOUBLE_EQ(b.seconds(), 0);
    RawInput in;
    in.pointerDown = in.pointerHeld = true;
    in.pointer = {12, 34};
    in.jumpPressed = true;
    b.setInput(in);
    RawInput got = b.poll();
    EXPECT_TRUE(got.pointerDown && got.pointerHeld && got.jumpPressed);
    EXPECT_EQ(got.pointer, (Vec2{12, 34}));
    EXPECT_EQ(Screen::width, 320);  // every poll sets the screen size again
    EXPECT_EQ(Screen::height, 200);
    b.poll();
    b.poll();
    // Three polls of 0.25 s each, counting the one that returned the input. These values are exact
    // in binary, so no drift builds up.
    EXPECT_DOUBLE_EQ(b.seconds(), 0.75);
}

TEST(HeadlessBackendTest, RefusesABadSizeOrFrameTime) {
    HeadlessBackend b;
    std::string error;
    EXPECT_FALSE(b.init(0, 100, error));
    EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;
    // No init has succeeded, so there is no picture to save.
    EXPECT_FALSE(b.savePng("/tmp/never-written.png"));
    // A negative step would run the clock backwards; the default of 1/60 s takes its place.
    EXPECT_DOUBLE_EQ(HeadlessBackend(-1).frameTime(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(HeadlessBackend(0.5).frameTime(), 0.5);
}

TEST(HeadlessBackendTest, SoundPlaysAtThePaceOfTheClock) {
    AudioMixer& mixer = AudioMixer::instance();
    // The mixer is a single shared instance, so voices left by other tests are cleared first, and
    // this test's own at the end.
    mixer.stopAll();
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(size_t(kAudioSampleRate / 10), AudioClip::toSample(0.1f));  // 0.1 s
    int voice = mixer.play(clip, false, 1);
    HeadlessBackend b(1.0 / 60);
    std::string error;
    ASSERT_TRUE(b.init(8, 8, error)) << error;
    // The clip would end at exactly six polls (6/60 = 0.1 s). Checking after five and after seven
    // stays one step clear of that edge.
    for (int i = 0; i < 5; ++i) b.poll();  // 0.083 s
    EXPECT_TRUE(mixer.isPlaying(voice));
    for (int i = 0; i < 2; ++i) b.poll();  // 0.117 s
    EXPECT_FALSE(mixer.isPlaying(voice));
    mixer.stopAll();
}

// As the game's window, a landscape target draws the game in its middle: the screen is the
// game's part, and the picture has the bars beside it. Without that it is all one picture.
TEST(HeadlessBackendTest, ALandscapeGameWindowShowsTheGameBetweenBars) {
    test::TempDir dir;
    for (bool letterbox : {true, false}) {
        HeadlessBackend b(1.0 / 60, letterbox);
        std::string error;
        ASSERT_TRUE(b.init(400, 200, error)) << error;
        // With the letterbox the game gets only part of the 400 pixels of width; without it, the
        // whole target.
        const Rect game = letterbox ? Letterbox::gameRect(400, 200) : Rect{0, 0, 400, 200};
        EXPECT_EQ(Screen::width, int(game.w));
        EXPECT_EQ(Screen::height, 200);
        EXPECT_EQ(b.windowWidth(), 400);
        DrawList list;
        list.reset(Screen::width, Screen::height, Color::rgb8(255, 0, 0));
        b.present(list);
        // pixel() counts from the game's corner, not the window's, so (0, 0) is red even when bars
        // are present. Red is the lowest byte and alpha the highest.
        EXPECT_EQ(b.pixel(0, 0), 0xff0000ffu);  // the game's own pixels
        const std::string png = dir.file("shot.png");
        ASSERT_TRUE(b.writePng(png, error)) << error;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(w, 400);
        EXPECT_EQ(h, 200);
        // stbi_load was asked for 4 channels, so a pixel takes 4 bytes with red first: (200, 100)
        // is at (100 * 400 + 200) * 4 = 160800.
        auto red = [&](int x, int y) { return px[(size_t(y) * size_t(w) + size_t(x)) * 4] == 255; };
        EXPECT_TRUE(red(200, 100));
        // This point and the next lie 2 pixels in from either edge (397 = 399 - 2), where the red
        // clear colour may show only if there are no bars.
        EXPECT_EQ(red(2, 100), !letterbox) << "a bar at the left";
        EXPECT_EQ(red(397, 100), !letterbox) << "a bar at the right";
        stbi_image_free(px);
    }
}

}  // namespace
}  // namespace eng
