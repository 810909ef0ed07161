#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace eng {
namespace {

// A clip of these levels, held as 16 bits like every clip.
AudioClipPtr clip(const std::vector<float>& levels) {
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    for (float v : levels) c->samples.push_back(AudioClip::toSample(v));
    return c;
}

std::vector<float> mixed(AudioMixer& m, int frames) {
    std::vector<float> out(size_t(frames), 123.f);  // mix() must overwrite, not add
    m.mix(out.data(), frames);
    return out;
}

// The mix of the levels, within the rounding of the clips to 16 bits (half a step per
// clip, two clips at most here).
void expectSamples(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1.f / AudioClip::kFullScale) << "sample " << i;
}

TEST(AudioMixerTest, SilenceWithoutVoices) {
    AudioMixer m;
    expectSamples(mixed(m, 4), {0, 0, 0, 0});
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(AudioMixerTest, VoicesAreSummedWithTheirVolumes) {
    AudioMixer m;
    m.play(clip({0.1f, 0.2f, 0.3f, 0.4f}), false, 1.f);
    m.play(clip({0.2f, -0.2f, 0.2f, -0.2f}), false, 0.5f);
    EXPECT_EQ(m.activeVoices(), 2);
    expectSamples(mixed(m, 4), {0.2f, 0.1f, 0.4f, 0.3f});
}

TEST(AudioMixerTest, OneShotEndsWhenItsClipEnds) {
    AudioMixer m;
    const int v = m.play(clip({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}), false, 1.f);
    expectSamples(mixed(m, 3), {0.1f, 0.2f, 0.3f});
    EXPECT_TRUE(m.isPlaying(v));
    expectSamples(mixed(m, 4), {0.4f, 0.5f, 0, 0});
    EXPECT_FALSE(m.isPlaying(v));
    EXPECT_EQ(m.activeVoices(), 0);

    // Ending exactly on a buffer's last sample also ends the voice.
    const int w = m.play(clip({0.1f, 0.2f}), false, 1.f);
    expectSamples(mixed(m, 2), {0.1f, 0.2f});
    EXPECT_FALSE(m.isPlaying(w));
}

TEST(AudioMixerTest, LoopWrapsAndKeepsItsPlaceAcrossBuffers) {
    AudioMixer m;
    const int v = m.play(clip({0.1f, 0.2f, 0.3f}), true, 1.f);
    expectSamples(mixed(m, 7), {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
    expectSamples(mixed(m, 3), {0.2f, 0.3f, 0.1f});
    EXPECT_TRUE(m.isPlaying(v));
}

TEST(AudioMixerTest, StopSilencesOnlyThatVoice) {
    AudioMixer m;
    const int a = m.play(clip({0.1f, 0.1f, 0.1f, 0.1f}), true, 1.f);
    const int b = m.play(clip({0.2f, 0.2f}), true, 1.f);
    m.stop(a);
    m.stop(a);       // twice: harmless
    m.stop(b + 99);  // unknown: harmless
    EXPECT_FALSE(m.isPlaying(a));
    EXPECT_TRUE(m.isPlaying(b));
    expectSamples(mixed(m, 2), {0.2f, 0.2f});
    m.stopAll();
    EXPECT_EQ(m.activeVoices(), 0);
    expectSamples(mixed(m, 2), {0, 0});
}

TEST(AudioMixerTest, VolumeZeroIsSilentButTheVoiceRunsOn) {
    AudioMixer m;
    const int v = m.play(clip({0.4f, 0.4f, 0.4f, 0.4f}), false, 0.f);
    expectSamples(mixed(m, 2), {0, 0});
    EXPECT_TRUE(m.isPlaying(v));
    m.setVolume(v, 0.5f);
    expectSamples(mixed(m, 1), {0.2f});
    m.setVolume(v, 7.f);  // clamped to 1
    expectSamples(mixed(m, 2), {0.4f, 0});
    EXPECT_FALSE(m.isPlaying(v));

    const int w = m.play(clip({0.4f}), true, -1.f);  // clamped to 0
    expectSamples(mixed(m, 1), {0});
    m.setVolume(w, NAN);
    expectSamples(mixed(m, 1), {0});
}

TEST(AudioMixerTest, IdsNeverRepeatAndNothingPlayableGivesNoVoice) {
    AudioMixer m;
    EXPECT_EQ(m.play(nullptr, false, 1.f), 0);
    EXPECT_EQ(m.play(clip({}), true, 1.f), 0);
    EXPECT_FALSE(m.isPlaying(0));
    int last = 0;
    for (int i = 0; i < 200; ++i) {
        const int v = m.play(clip({0.f}), false, 1.f);
        EXPECT_GT(v, last);
        last = v;
        if (i % 2) m.stop(v);
        if (i % 7 == 0) mixed(m, 1);
    }
    m.stopAll();
    EXPECT_GT(m.play(clip({0.f}), false, 1.f), last);
}

TEST(AudioMixerTest, FullMixerStealsTheOldestOneShot) {
    AudioMixer m;
    const int music = m.play(clip({0.f}), true, 1.f);
    const int oldest = m.play(clip({0.f}), false, 1.f);
    for (int i = 2; i < AudioMixer::kMaxVoices; ++i) m.play(clip({0.f}), false, 1.f);
    ASSERT_EQ(m.activeVoices(), AudioMixer::kMaxVoices);
    const int newest = m.play(clip({0.f}), false, 1.f);
    EXPECT_EQ(m.activeVoices(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(m.isPlaying(music));
    EXPECT_FALSE(m.isPlaying(oldest));
    EXPECT_TRUE(m.isPlaying(newest));
}

TEST(AudioMixerTest, LimiterPassesQuietSumsAndBoundsLoudOnes) {
    EXPECT_EQ(AudioMixer::softLimit(0.5f), 0.5f);
    EXPECT_EQ(AudioMixer::softLimit(-AudioMixer::kLimiterKnee), -AudioMixer::kLimiterKnee);
    EXPECT_EQ(AudioMixer::softLimit(NAN), 0.f);
    float prev = AudioMixer::softLimit(AudioMixer::kLimiterKnee);
    for (float x = AudioMixer::kLimiterKnee + 0.01f; x < 20.f; x += 0.01f) {
        const float y = AudioMixer::softLimit(x);
        ASSERT_GE(y, prev) << x;  // never folds back
        ASSERT_LE(y, 1.f) << x;
        ASSERT_EQ(AudioMixer::softLimit(-x), -y);
        prev = y;
    }
    // Just above the knee the curve still follows the input (no audible corner).
    const float nearKnee = AudioMixer::kLimiterKnee + 0.001f;
    EXPECT_NEAR(AudioMixer::softLimit(nearKnee), nearKnee, 1e-5f);

    AudioMixer m;
    for (int i = 0; i < 4; ++i) m.play(clip({0.9f, -0.9f}), false, 1.f);
    const std::vector<float> out = mixed(m, 2);
    EXPECT_GT(out[0], AudioMixer::kLimiterKnee);
    EXPECT_LE(out[0], 1.f);
    EXPECT_FLOAT_EQ(out[1], -out[0]);
}

// The master fade: a gain on the finished output, one step a sample, down to a stop where
// the voices wait in place, and back up from there.
TEST(AudioMixerTest, FadeOutRampsTheOutputToAStopAndFadeInGoesOnFromThere) {
    AudioMixer m;
    const int v = m.play(clip({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.05f}), true, 1.f);
    m.fadeTo(0, 4.f / float(kAudioSampleRate));  // four samples for the whole way
    EXPECT_EQ(m.masterTarget(), 0.f);
    EXPECT_EQ(m.masterGain(), 1.f);  // it moves as the output is mixed
    expectSamples(mixed(m, 5), {0.1f * 0.75f, 0.2f * 0.5f, 0.3f * 0.25f, 0, 0});
    EXPECT_EQ(m.masterGain(), 0.f);
    // Stopped: silence, and the loop waits at its sixth sample.
    expectSamples(mixed(m, 3), {0, 0, 0});
    EXPECT_TRUE(m.isPlaying(v));
    m.fadeTo(1, 2.f / float(kAudioSampleRate));
    expectSamples(mixed(m, 4), {0.6f * 0.5f, 0.7f, 0.05f, 0.1f});
    EXPECT_EQ(m.masterGain(), 1.f);
}

TEST(AudioMixerTest, FadeScalesTheLimitedOutputWhateverItsParts) {
    AudioMixer m;
    for (int i = 0; i < 4; ++i) m.play(clip({0.9f, 0.9f}), true, 1.f);
    m.fadeTo(0.5f, 0);  // at once
    const float limited = AudioMixer::softLimit(3.6f);
    expectSamples(mixed(m, 2), {limited * 0.5f, limited * 0.5f});
    // Out of range and nonsense targets are held to 0..1; a reset is loud again at once.
    m.fadeTo(NAN, 1);
    EXPECT_EQ(m.masterTarget(), 0.f);
    m.fadeTo(3, -1);
    EXPECT_EQ(m.masterTarget(), 1.f);
    m.fadeTo(0, 0);
    expectSamples(mixed(m, 1), {0});
    m.resetMaster();
    EXPECT_EQ(m.masterGain(), 1.f);
    expectSamples(mixed(m, 1), {limited});
}

// The device thread mixes while the main thread starts, re-tunes and stops voices.
// Every clip is a constant, so whatever interleaving happens, each buffer mixes one
// consistent snapshot: all its samples are equal and a whole number of steps.
TEST(AudioMixerTest, MixingOnAnotherThreadWhilePlayingAndStopping) {
    constexpr int kBuffer = 256;
    const float kLevel = AudioClip::toFloat(328);  // about 0.01 at volume 1; volume 0.5 gives half a step
    const float kStep = kLevel / 2;
    AudioMixer m;
    const AudioClipPtr loop = clip(std::vector<float>(1000, kLevel));
    // A one-shot that ends exactly on a buffer boundary, so it never ends mid-buffer.
    const AudioClipPtr shot = clip(std::vector<float>(3 * kBuffer, kLevel));

    std::atomic<bool> stop{false};
    std::atomic<int> buffers{0}, badBuffers{0};
    std::thread device([&] {
        std::vector<float> out(kBuffer);
        while (!stop) {
            m.mix(out.data(), kBuffer);
            const float steps = out[0] / kStep;
            bool good = std::fabs(steps - std::round(steps)) < 1e-3f && out[0] < 0.5f;
            for (float s : out) good = good && s == out[0];
            badBuffers += !good;
            ++buffers;
        }
    });

    std::deque<int> live;
    int last = 0;
    for (int i = 0; i < 5000; ++i) {
        const bool looping = i % 3 != 0;
        const int v = m.play(looping ? loop : shot, looping, i % 2 ? 1.f : 0.5f);
        EXPECT_GT(v, last);
        last = v;
        live.push_back(v);
        if (i % 5 == 0) m.setVolume(live.front(), 1.f);
        if (live.size() > 10) {
            m.stop(live.front());
            EXPECT_FALSE(m.isPlaying(live.front()));
            live.pop_front();
        }
        // Let the device thread catch up now and then, so the two really overlap.
        if (i % 500 == 0)
            for (int seen = buffers; buffers < seen + 2;) std::this_thread::yield();
    }
    m.stopAll();
    stop = true;
    device.join();

    EXPECT_GT(buffers, 0);
    EXPECT_EQ(badBuffers, 0);
    EXPECT_EQ(m.activeVoices(), 0);
    std::vector<float> out(kBuffer, 1.f);
    m.mix(out.data(), kBuffer);
    for (float s : out) ASSERT_EQ(s, 0.f);
}

}  // namespace
}  // namespace eng
