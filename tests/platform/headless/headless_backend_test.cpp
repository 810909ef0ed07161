#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio_mixer.h"
#include "platform/camera.h"

namespace eng {
namespace {

TEST(HeadlessBackendTest, ClockInputAndScreenSize) {
    HeadlessBackend b(0.25);
    std::string error;
    ASSERT_TRUE(b.init(320, 200, error)) << error;
    EXPECT_EQ(Screen::width, 320);
    EXPECT_EQ(Screen::height, 200);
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
    EXPECT_DOUBLE_EQ(b.seconds(), 0.75);
}

TEST(HeadlessBackendTest, RefusesABadSizeOrFrameTime) {
    HeadlessBackend b;
    std::string error;
    EXPECT_FALSE(b.init(0, 100, error));
    EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;
    EXPECT_FALSE(b.savePng("/tmp/never-written.png"));
    EXPECT_DOUBLE_EQ(HeadlessBackend(-1).frameTime(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(HeadlessBackend(0.5).frameTime(), 0.5);
}

TEST(HeadlessBackendTest, SoundPlaysAtThePaceOfTheClock) {
    AudioMixer& mixer = AudioMixer::instance();
    mixer.stopAll();
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(size_t(kAudioSampleRate / 10), AudioClip::toSample(0.1f));  // 0.1 s
    int voice = mixer.play(clip, false, 1);
    HeadlessBackend b(1.0 / 60);
    std::string error;
    ASSERT_TRUE(b.init(8, 8, error)) << error;
    for (int i = 0; i < 5; ++i) b.poll();  // 0.083 s
    EXPECT_TRUE(mixer.isPlaying(voice));
    for (int i = 0; i < 2; ++i) b.poll();  // 0.117 s
    EXPECT_FALSE(mixer.isPlaying(voice));
    mixer.stopAll();
}

}  // namespace
}  // namespace eng
