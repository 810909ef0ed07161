// The sounds as a phone plays them: bright enough for a small speaker, and a perfect cut over
// the music that leaves the mixer's limiter idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/sound.h"
#include "content/sfx/sound_bank.h"
#include "content/sfx/synth.h"
#include "platform/audio_mixer.h"
#include "support/scene_json.h"

using namespace sfx;

namespace {

class PhoneMixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(makeSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    // A clip's 16-bit samples as floats in -1..1.
    static Buffer floats(const eng::AudioClip& clip) {
        clip.fetchSamples();
        Buffer out(clip.samples.size());
        for (size_t i = 0; i < out.size(); ++i) out[i] = float(clip.samples[i]) / eng::AudioClip::kFullScale;
        return out;
    }
    static Buffer samples(Sound s) { return floats(*bank_->clips[size_t(int(s))]); }
    // The share of a clip's energy below `hz` (a second-order low pass splits it off).
    static double shareBelow(const Buffer& b, float hz) {
        Buffer low = b;
        lowPass(low, hz);
        double all = 0, below = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            all += double(b[i]) * b[i];
            below += double(low[i]) * low[i];
        }
        return all > 0 ? below / all : 0;
    }
    static SoundBank* bank_;
};
SoundBank* PhoneMixTest::bank_ = nullptr;

TEST_F(PhoneMixTest, DrillsAndFallsCarryOnASmallSpeaker) {
    // A phone's speaker gives little below 250 Hz: most of the energy must lie above it.
    for (Sound s :
         {Sound::NormalHit, Sound::TrophyHit, Sound::ZombieHit, Sound::FlameHit, Sound::fall, Sound::falling})
        EXPECT_LT(shareBelow(samples(s), 250.f), 0.4) << soundName(s);
}

TEST_F(PhoneMixTest, APerfectCutOverTheMusicLeavesTheLimiterIdle) {
    const nlohmann::json scene = shippedSceneJson();
    ASSERT_FALSE(scene.is_discarded());
    const float musicVolume = scene["sound"]["musicVolume"].get<float>();
    const float music = peakOf(samples(Sound::music)) * musicVolume;
    // The drill and the ladder's note start together; the music may peak at any moment.
    for (Sound drill : {Sound::NormalHit, Sound::TrophyHit, Sound::ZombieHit, Sound::FlameHit})
        for (const auto& note : bank_->scoreLadder) {
            const Buffer d = samples(drill);
            const Buffer n = floats(*note);
            float worst = 0;
            for (size_t i = 0; i < std::max(d.size(), n.size()); ++i)
                worst = std::max(worst, std::fabs((i < d.size() ? d[i] : 0.f) + (i < n.size() ? n[i] : 0.f)));
            EXPECT_LE(worst + music, eng::AudioMixer::kLimiterKnee)
                << soundName(drill) << " + " << note->name;
        }
    // The music plays about 3 dB louder than the loop did before (rms 0.1145 at volume 0.45).
    const float loudness = rmsOf(samples(Sound::music)) * musicVolume;
    EXPECT_NEAR(20 * std::log10(loudness / (0.1145f * 0.45f)), 3.0, 0.5);
}

}  // namespace
