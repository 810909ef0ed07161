/*
 * Checks the sound generator in layers: the notes, oscillators, noise, envelopes, filters and
 * effects first, then the finished sound bank built from them. The block tests feed in signals
 * whose answer can be worked out by hand (constant ones, a single impulse, a steady sine) and
 * measure the result by level, zero crossings or autocorrelation. The bank tests render the bank
 * once per suite, share it read-only and turn its 16-bit clips back into floats so that the same
 * measuring helpers apply. Nothing is played; all checks read sample buffers.
 */
#include "content/sfx/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "content/economy_values.h"
#include "content/sfx/sound_bank.h"

using namespace sfx;

namespace {

// Rising zero crossings per second over samples [from, to).
double crossingHz(const Buffer& b, size_t from, size_t to) {
    // Needs to > from, since the count is divided by the window's length. It can be off by about
    // one crossing at the window's ends, so a 0.1 s window resolves no finer than about 10 Hz.
    int rising = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (b[i - 1] < 0.f && b[i] >= 0.f) ++rising;
    return rising * double(kRate) / double(to - from);
}

// The window must lie wholly inside the buffer: the times are turned into indices without a bounds
// check.
double crossingHzAround(const Buffer& b, double centreSeconds, double halfWidthSeconds) {
    return crossingHz(b, size_t(samplesFor(centreSeconds - halfWidthSeconds)),
                      size_t(samplesFor(centreSeconds + halfWidthSeconds)));
}

// Pitch by normalised autocorrelation: the shortest period whose correlation is near the best.
double estimatePitch(const float* x, int n, double minHz, double maxHz) {
    // A period in samples is the rate over the frequency, so the highest pitch gives the shortest
    // lag. n should be well above maxLag, or the long lags have few or no sample pairs to compare.
    const int minLag = int(kRate / maxHz), maxLag = int(kRate / minHz) + 1;
    // Two extra slots let the peak search read the right-hand neighbour of maxLag.
    std::vector<double> r(size_t(maxLag + 2), 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i + lag < n; ++i) {
            xy += double(x[i]) * x[i + lag];
            xx += double(x[i]) * x[i];
            yy += double(x[i + lag]) * x[i + lag];
        }
        // Dividing by both energies makes the result independent of level, so a fading note still
        // scores near 1 at its period. The tiny term avoids 0 / 0 on silence.
        r[size_t(lag)] = xy / std::sqrt(xx * yy + 1e-20);
        best = std::max(best, r[size_t(lag)]);
    }
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
        // A periodic sound correlates almost as well at two or three periods as at one. Taking the
        // first local peak within 90% of the best, not the best itself, avoids reporting a pitch
        // an octave too low.
        if (b >= 0.9 * best && b >= a && b >= c) {
            const double denom = a - 2 * b + c;
            // Top of the parabola through the three points, which gives a fraction of a lag. With
            // a = 0.8, b = 1.0, c = 0.9 the denominator is -0.3 and the shift 0.5 * -0.1 / -0.3 =
            // +0.17, towards the higher neighbour.
            const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0.0;
            return kRate / (lag + shift);
        }
    }
    // No peak in range; callers must check for 0 before they divide by it or take a logarithm.
    return 0;
}

// On constant ones an envelope's own value can be read straight from the samples.
Buffer ones(double seconds) { return Buffer(size_t(samplesFor(seconds)), 1.f); }

// Both buffers must be longer than the skipped part. Half the RMS level comes out as about -6 dB.
double gainDb(const Buffer& filtered, const Buffer& original) {
    // Skip the first 0.1 s so the filter's start-up transient does not count.
    const size_t skip = size_t(samplesFor(0.1));
    const Buffer a(filtered.begin() + long(skip), filtered.end());
    const Buffer b(original.begin() + long(skip), original.end());
    return 20.0 * std::log10(rmsOf(a) / rmsOf(b));
}

}  // namespace

// ---------------------------------------------------------------------------
// Building blocks

TEST(SynthNotes, MidiAndNoteNames) {
    EXPECT_FLOAT_EQ(midiToHz(69), 440.f);
    EXPECT_NEAR(midiToHz(81), 880.f, 1e-3);
    // Nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(midiToHz(60), 261.626f, 1e-2);
    struct Case {
        const char* name;
        int midi;
    };
    // With C4 at 60 the range runs from C-1 = 0 to G9 = 127, so G#9 would be 128 and is refused. A
    // missing octave, trailing characters, an unknown letter, an empty name and null must all give
    // -1.
    const Case cases[] = {{"A4", 69}, {"C4", 60}, {"C#5", 73}, {"Bb3", 58}, {"C-1", 0},  {"G9", 127},
                          {"H2", -1}, {"", -1},   {"C", -1},   {"C4x", -1}, {"G#9", -1}, {nullptr, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(noteMidi(c.name), c.midi) << (c.name ? c.name : "null");
        if (c.midi < 0) {
            EXPECT_EQ(noteHz(c.name), 0.f);
        }
    }
    EXPECT_NEAR(noteHz("A4"), 440.f, 1e-3);
}

TEST(SynthOscillator, FastSineMatchesStdSin) {
    // The range spans negative phases and several whole cycles, so wrapping is tested along with
    // the curve itself.
    float worst = 0;
    for (float c = -3.f; c <= 3.f; c += 0.00137f)
        worst = std::max(worst, std::fabs(sinCycles(c) - std::sin(kTwoPi * c)));
    EXPECT_LT(worst, 1e-4f);
}

TEST(SynthOscillator, EveryWaveHasItsFrequency) {
    const Wave waves[] = {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle};
    const float freqs[] = {110.f, 440.f, 2000.f};
    for (Wave w : waves) {
        for (float hz : freqs) {
            const Buffer b = tone({.wave = w, .hzFrom = hz, .hzTo = hz, .pulseWidth = 0.25f}, 1.0);
            ASSERT_EQ(b.size(), size_t(kRate));
            // The extra 1 Hz allows for one crossing lost at the ends of the one-second buffer; at
            // 110 Hz the whole tolerance is 2.1 Hz.
            EXPECT_NEAR(crossingHz(b, 0, b.size()), hz, hz * 0.01 + 1.0) << "wave " << int(w) << " at " << hz;
            EXPECT_LT(peakOf(b), 1.6f);  // a 25% square is zero-mean, so it reaches 1.5
            // For the square this means a quarter of the cycle at 1.5 and the rest at -0.5: 0.25 *
            // 1.5 - 0.75 * 0.5 = 0.
            EXPECT_NEAR(std::accumulate(b.begin(), b.end(), 0.0) / double(b.size()), 0.0, 0.01) << int(w);
        }
    }
}

TEST(SynthOscillator, PitchSweepFollowsItsCurve) {
    const Buffer expo = tone({.hzFrom = 200.f, .hzTo = 800.f, .curve = Curve::Exponential}, 2.0);
    const Buffer lin = tone({.hzFrom = 200.f, .hzTo = 800.f, .curve = Curve::Linear}, 2.0);
    // Mean frequency of 200 * 4^(t / 2) over [t0, t1].
    auto expoMean = [](double t0, double t1) {
        // The integral of the sweep divided by the window's length. It gives about 207 Hz for the
        // first 0.1 s and about 773 Hz for the last, so the ends are not compared with a plain 200
        // and 800.
        return 200.0 * (std::pow(4.0, t1 / 2) - std::pow(4.0, t0 / 2)) / (std::log(4.0) / 2 * (t1 - t0));
    };
    EXPECT_NEAR(crossingHzAround(expo, 0.05, 0.05), expoMean(0.0, 0.1), 10);
    EXPECT_NEAR(crossingHzAround(expo, 1.95, 0.05), expoMean(1.9, 2.0), 10);
    // Half way an exponential sweep is at the geometric mean, a linear one at the average.
    EXPECT_NEAR(crossingHzAround(expo, 1.0, 0.05), 400, 10);
    EXPECT_NEAR(crossingHzAround(lin, 1.0, 0.05), 500, 12);
    // sqrt(200 * 800) = 400, the geometric mean.
    EXPECT_FLOAT_EQ(sweep(200, 800, 0.5f, Curve::Exponential), 400.f);
    EXPECT_FLOAT_EQ(sweep(200, 800, 2.f, Curve::Linear), 800.f);  // clamped
}

TEST(SynthOscillator, VibratoAndPwmKeepThePitch) {
    const Buffer b = tone({.wave = Wave::Square,
                           .hzFrom = 440.f,
                           .hzTo = 440.f,
                           .pulseWidth = 0.3f,
                           .pwmDepth = 0.2f,
                           .pwmHz = 3.f,
                           .vibratoCents = 30.f,
                           .vibratoHz = 5.f},
                          1.0);
    // Three width cycles and five vibrato cycles fit in the second exactly, so their shifts of the
    // crossings should cancel out in the average.
    EXPECT_NEAR(crossingHz(b, 0, b.size()), 440, 5);
}

TEST(SynthOscillator, FmWithoutModulationIsASine) {
    const Buffer a = fm({.carrierHz = 440.f, .ratio = 2.f, .index = 0.f}, 0.5);
    const Buffer b = tone({.hzFrom = 440.f, .hzTo = 440.f}, 0.5);
    ASSERT_EQ(a.size(), b.size());
    // Compared sample by sample, so the starting phase must agree too, not just the pitch.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2e-3) << i;
    // At ratio 1 the sidebands fall on multiples of 440 Hz, so the waveform still repeats at that
    // rate. Strong overtones can add zero crossings, hence autocorrelation here.
    const Buffer bright = fm({.carrierHz = 440.f, .ratio = 1.f, .index = 3.f}, 0.5);
    EXPECT_NEAR(estimatePitch(bright.data(), 4410, 200, 1000), 440, 3);  // harmonic ratio keeps the pitch
}

TEST(SynthOscillator, DecayingSineRingsAndFades) {
    const float tc = 0.1f;
    const Buffer b = decayingSine(1000.f, 0.8f, tc, 0.5);
    EXPECT_NEAR(crossingHz(b, 0, b.size()), 1000, 15);
    float nearTc = 0;  // the peak over one cycle at t = tc
    for (int i = samplesFor(tc) - 22; i < samplesFor(tc) + 22; ++i)
        nearTc = std::max(nearTc, std::fabs(b[size_t(i)]));
    // After one time constant the level is 0.8 / e, about 0.294.
    EXPECT_NEAR(nearTc, 0.8f * std::exp(-1.f), 0.01f);
    // An exponential never reaches zero by itself: at 0.5 s it is still about 0.005. The exact
    // zero shows that the generator closes the tail, which avoids a click.
    EXPECT_EQ(b.back(), 0.f);
}

TEST(SynthNoise, SeededBoundedAndColoured) {
    const Buffer a = whiteNoise(0.5, 7), b = whiteNoise(0.5, 7), c = whiteNoise(0.5, 8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LE(peakOf(a), 1.f);
    EXPECT_NEAR(std::accumulate(a.begin(), a.end(), 0.0) / double(a.size()), 0.0, 0.02);
    // Pink noise is darker: much less sample-to-sample change for its level.
    auto roughness = [](const Buffer& x) {
        double d = 0;
        for (size_t i = 1; i < x.size(); ++i) d += std::fabs(x[i] - x[i - 1]);
        // Divided by the level as well, otherwise a merely quieter noise would pass for a smoother
        // one.
        return d / double(x.size()) / rmsOf(x);
    };
    const Buffer pink = pinkNoise(0.5, 7);
    EXPECT_LT(roughness(pink), 0.5 * roughness(a));
    EXPECT_EQ(pink, pinkNoise(0.5, 7));
}

// ---------------------------------------------------------------------------
// Envelopes

TEST(SynthEnvelope, AdsrHasItsShapeAndLength) {
    Buffer b = ones(1.0);
    applyAdsr(b, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
    ASSERT_EQ(b.size(), size_t(kRate));
    // The release is counted back from the end: 1.0 - 0.2 = 0.8 s.
    const int a = samplesFor(0.1), relStart = samplesFor(0.8);
    EXPECT_FLOAT_EQ(b[0], 0.f);
    for (int i = 1; i < a; ++i) ASSERT_GE(b[size_t(i)], b[size_t(i - 1)]) << i;
    EXPECT_NEAR(b[size_t(a)], 1.f, 1e-3);
    // A straight decay would give 0.75 here. The curve squares the remaining fraction: 0.5 + 0.5 *
    // 0.5^2 = 0.625.
    EXPECT_NEAR(b[size_t(samplesFor(0.15))], 0.625f, 1e-3);  // half way down the (curved) decay
    EXPECT_NEAR(b[size_t(samplesFor(0.5))], 0.5f, 1e-6);
    for (int i = relStart + 1; i < int(b.size()); ++i) ASSERT_LE(b[size_t(i)], b[size_t(i - 1)]) << i;
    EXPECT_EQ(b.back(), 0.f);
}

TEST(SynthEnvelope, AdsrLongerThanTheBufferStillEndsAtZero) {
    Buffer b = ones(0.05);
    // The stages add up to 2.5 s on a 0.05 s buffer, so they must be made to fit without leaving
    // 0..1.
    applyAdsr(b, {.attack = 0.2f, .decay = 0.3f, .sustain = 0.5f, .release = 2.f});
    for (float s : b) ASSERT_TRUE(std::isfinite(s) && s >= 0.f && s <= 1.f);
    EXPECT_EQ(b.back(), 0.f);
    // Empty buffers must pass through untouched, although each of these functions otherwise sets a
    // last sample.
    Buffer empty;
    applyAdsr(empty, {});
    applyExpDecay(empty, 0.1f);
    fadeOut(empty, 1.0);
    EXPECT_TRUE(empty.empty());
}

TEST(SynthEnvelope, ExponentialDecayHasItsTimeConstant) {
    Buffer b = ones(1.0);
    applyExpDecay(b, 0.1f, 0.01f);
    // The decay is timed from the end of the attack, not from the start of the buffer, so the
    // checks below add this offset.
    const int a = samplesFor(0.01);
    EXPECT_FLOAT_EQ(b[0], 0.f);
    EXPECT_NEAR(b[size_t(a)], 1.f, 1e-6);
    EXPECT_NEAR(b[size_t(a + samplesFor(0.1))], std::exp(-1.f), 1e-3);
    EXPECT_NEAR(b[size_t(a + samplesFor(0.3))], std::exp(-3.f), 1e-3);
    EXPECT_EQ(b.back(), 0.f);
}

TEST(SynthEnvelope, FadesTouchOnlyTheirEnds) {
    Buffer b = ones(1.0);
    fadeIn(b, 0.1);
    fadeOut(b, 0.2);
    EXPECT_EQ(b.size(), size_t(kRate));
    EXPECT_EQ(b.front(), 0.f);
    EXPECT_EQ(b.back(), 0.f);
    // Half way through either fade the gain is 0.5, so both are linear: 0.05 s into the 0.1 s
    // fade-in, and 0.1 s into the fade-out that starts at 0.8 s.
    EXPECT_NEAR(b[size_t(samplesFor(0.05))], 0.5f, 1e-3);
    EXPECT_EQ(b[size_t(samplesFor(0.5))], 1.f);
    EXPECT_NEAR(b[size_t(samplesFor(0.9))], 0.5f, 1e-3);
}

// ---------------------------------------------------------------------------
// Filters

TEST(SynthFilter, PassAndStopBands) {
    enum Kind { Lp, Hp, Bp, Lp1, Hp1 };
    struct Case {
        Kind kind;
        float cutoff, testHz;
        double minDb, maxDb;
    };
    // The stop-band tones lie a decade from the cutoff. A second-order slope loses about 40 dB
    // there and a first-order one about 20, as does each side of a band pass with Q 1; the limits
    // of -35 and -15 leave some margin.
    const Case cases[] = {
        {Lp, 500, 100, -1, 0.5},      {Lp, 500, 5000, -100, -35},  {Hp, 2000, 10000, -1, 0.5},
        {Hp, 2000, 200, -100, -35},   {Bp, 1000, 1000, -0.5, 0.5}, {Bp, 1000, 100, -100, -15},
        {Bp, 1000, 10000, -100, -15}, {Lp1, 500, 50, -0.5, 0.1},   {Lp1, 500, 5000, -100, -15},
        {Hp1, 500, 5000, -0.5, 0.1},  {Hp1, 500, 50, -100, -15},
    };
    for (const Case& c : cases) {
        const Buffer in = tone({.hzFrom = c.testHz, .hzTo = c.testHz}, 0.5);
        // The filters work in place, so the input is kept for the comparison.
        Buffer out = in;
        switch (c.kind) {
            case Lp:
                lowPass(out, c.cutoff);
                break;
            case Hp:
                highPass(out, c.cutoff);
                break;
            case Bp:
                bandPass(out, c.cutoff, 1.f);
                break;
            case Lp1:
                onePoleLowPass(out, c.cutoff);
                break;
            case Hp1:
                onePoleHighPass(out, c.cutoff);
                break;
        }
        const double db = gainDb(out, in);
        EXPECT_GE(db, c.minDb) << "kind " << c.kind << " cutoff " << c.cutoff << " tone " << c.testHz;
        EXPECT_LE(db, c.maxDb) << "kind " << c.kind << " cutoff " << c.cutoff << " tone " << c.testHz;
    }
}

TEST(SynthFilter, SweepMovesTheBand) {
    // A band pass gliding up from 300 Hz to 3 kHz lets the 3 kHz tone through only at the end.
    const Buffer in = tone({.hzFrom = 3000.f, .hzTo = 3000.f}, 1.0);
    Buffer out = in;
    sweepFilter(out, Biquad::Type::BandPass, 300.f, 3000.f, 4.f);
    // The first stretch is the second half of the opening quarter, which leaves out the filter's
    // start-up; the last is the whole closing quarter.
    const size_t q = out.size() / 4;
    const Buffer first(out.begin() + long(q / 2), out.begin() + long(q)),
        last(out.end() - long(q), out.end());
    EXPECT_LT(rmsOf(first), 0.1f * rmsOf(last));
    // At the very end the band's centre has reached the tone, which must then pass at nearly full
    // level.
    EXPECT_NEAR(rmsOf(Buffer(out.end() - 2000, out.end())), rmsOf(in), 0.1f);
}

// ---------------------------------------------------------------------------
// Effects and mixing

TEST(SynthEffects, EchoRepeatsAndGrows) {
    Buffer b(100, 0.f);
    b[0] = 1.f;
    // The first repeat has the mix level 0.4 and each further one is multiplied by the feedback
    // 0.5: 0.4, 0.2, 0.1. The 0.1 s tail leaves room for all three, 0.01 s apart.
    echo(b, 0.01, 0.5f, 0.4f, 0.1);
    const size_t d = size_t(samplesFor(0.01));
    ASSERT_EQ(b.size(), 100u + size_t(samplesFor(0.1)));
    EXPECT_FLOAT_EQ(b[0], 1.f);
    EXPECT_FLOAT_EQ(b[d], 0.4f);
    EXPECT_FLOAT_EQ(b[2 * d], 0.2f);
    EXPECT_FLOAT_EQ(b[3 * d], 0.1f);
    EXPECT_FLOAT_EQ(b[d + 1], 0.f);
}

TEST(SynthEffects, ReverbTailDecays) {
    Buffer b = decayingSine(800.f, 1.f, 0.01f, 0.05);
    const size_t dry = b.size();
    reverb(b, 0.6f, 0.4f, 0.5f, 1.0);
    ASSERT_EQ(b.size(), dry + size_t(kRate));
    for (float s : b) ASSERT_TRUE(std::isfinite(s));
    // Taken right after the dry sound ends, so only the reverb's tail is measured.
    const Buffer early(b.begin() + long(dry), b.begin() + long(dry + 8820));
    const Buffer late(b.end() - 8820, b.end());
    EXPECT_GT(rmsOf(early), 1e-3f);
    EXPECT_LT(rmsOf(late), 0.3f * rmsOf(early));
    Buffer soft = whiteNoise(0.2, 3);
    saturate(soft, 20.f);
    EXPECT_LE(peakOf(soft), 1.f);
}

TEST(SynthMix, MixConcatNormaliseWrap) {
    Buffer dst(10, 1.f);
    // Five samples at offset 8 end at 13, so the buffer grows from 10. Index 8 holds 1 + 2 * 0.5 =
    // 2, while index 12 lies past the old end and holds only the added 1.
    mixAt(dst, Buffer(5, 2.f), 8, 0.5f);
    ASSERT_EQ(dst.size(), 13u);
    EXPECT_FLOAT_EQ(dst[7], 1.f);
    EXPECT_FLOAT_EQ(dst[8], 2.f);
    EXPECT_FLOAT_EQ(dst[12], 1.f);
    mixAt(dst, Buffer(2, 1.f), -5);  // a negative offset starts at 0
    EXPECT_FLOAT_EQ(dst[0], 2.f);

    const Buffer a(1000, 1.f), b(1000, -1.f);
    const int x = samplesFor(0.01);
    const Buffer joined = concat(a, b, 0.01);
    // The crossfade overlaps the two buffers, so its length is counted once, not twice.
    ASSERT_EQ(joined.size(), 2000u - size_t(x));
    EXPECT_FLOAT_EQ(joined[500], 1.f);
    EXPECT_NEAR(joined[1000 - size_t(x) / 2], 0.f, 0.01f);  // the middle of the crossfade
    EXPECT_FLOAT_EQ(joined.back(), -1.f);
    EXPECT_EQ(concat(a, b, 99.0).size(), 1000u);  // crossfade clamped to the shorter buffer

    Buffer loud = tone({.hzFrom = 300.f, .hzTo = 300.f, .gain = 3.f}, 0.1);
    normalize(loud, 0.8f);
    EXPECT_NEAR(peakOf(loud), 0.8f, 1e-6);
    // Silence has no peak to scale by and must stay silent, not turn into NaN.
    Buffer silent(100, 0.f);
    normalize(silent, 0.8f);
    EXPECT_EQ(peakOf(silent), 0.f);

    Buffer loop = {1, 2, 3, 4, 5, 6, 7};
    // What lies past the loop's length is added onto its start, so a ringing tail carries over the
    // seam: 1 + 5, 2 + 6, 3 + 7, and 4 unchanged.
    wrapIntoLoop(loop, 4);
    EXPECT_EQ(loop, (Buffer{6, 8, 10, 4}));
}

// ---------------------------------------------------------------------------
// The game's sound bank

// The clips hold 16-bit samples; the checks of their sound read them back as floats.
class SoundBankTest : public ::testing::Test {
protected:
    // Rendered once for the suite, since making the whole bank for each test would repeat the same
    // work. The tests share it and must not change it.
    static void SetUpTestSuite() { bank_ = new SoundBank(makeSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    // Dereferences the slot unchecked, so a test that may meet an empty slot has to check the
    // pointer first.
    static const eng::AudioClip& clip(Sound s) { return *bank_->clips[size_t(int(s))]; }
    static Buffer floats(const eng::AudioClip& c) {
        Buffer b;
        for (int16_t v : c.samples) b.push_back(eng::AudioClip::toFloat(v));
        return b;
    }
    static SoundBank* bank_;
};
SoundBank* SoundBankTest::bank_ = nullptr;

TEST(SoundSamples, SixteenBitsRoundToTheNearestStep) {
    const float step = 1.f / eng::AudioClip::kFullScale;
    EXPECT_EQ(eng::AudioClip::toSample(0.f), 0);
    EXPECT_EQ(eng::AudioClip::toSample(1.f), 32767);
    // The range is symmetric: -32768 is never used, so a sound and its inverse round alike.
    EXPECT_EQ(eng::AudioClip::toSample(-1.f), -32767);
    EXPECT_EQ(eng::AudioClip::toSample(3.f), 32767);  // clamped
    EXPECT_EQ(eng::AudioClip::toSample(-3.f), -32767);
    // NaN must be caught explicitly; converting it to an integer is undefined in C++.
    EXPECT_EQ(eng::AudioClip::toSample(std::nanf("")), 0);
    EXPECT_EQ(eng::AudioClip::toSample(0.49f * step), 0);
    EXPECT_EQ(eng::AudioClip::toSample(0.51f * step), 1);
    EXPECT_EQ(eng::AudioClip::toSample(-0.51f * step), -1);
    // Rounding to the nearest step is off by half a step at most; the factor 1.0001 allows for
    // float error.
    for (float v = -1.f; v <= 1.f; v += 0.000731f)
        ASSERT_LE(std::fabs(eng::AudioClip::toFloat(eng::AudioClip::toSample(v)) - v), 0.5f * step * 1.0001f)
            << v;
}

// The bank's samples are the rendered sound, each rounded to its nearest 16-bit step.
TEST(SoundRecipes, ClipsHoldTheRenderRoundedToSixteenBits) {
    SoundBank bank;
    std::vector<SoundRecipe> plan;
    // Planning fills the bank with named but empty clips and lists a recipe for each, the ladder's
    // notes included; rendering is a separate step.
    planSoundBank(bank, plan);
    ASSERT_EQ(plan.size(), size_t(kSoundCount) + bank.scoreLadder.size());
    const SoundBank made = makeSoundBank();
    std::vector<eng::AudioClipPtr> all(made.clips.begin(), made.clips.end());
    all.insert(all.end(), made.scoreLadder.begin(), made.scoreLadder.end());
    for (const SoundRecipe& r : plan) {
        EXPECT_TRUE(r.clip->samples.empty()) << r.clip->name << ": planned, not made";
        // The plan and the finished bank own different clip objects, so they are matched by name,
        // which requires names to be unique across slots and ladder.
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const eng::AudioClipPtr& c) { return c->name == r.clip->name; });
        ASSERT_NE(it, all.end()) << r.clip->name;
        // Renders the sound a second time, so the exact comparison below also needs every recipe
        // to be repeatable.
        const Buffer render = r.render();
        const eng::Samples& samples = (*it)->samples;
        ASSERT_EQ(samples.size(), render.size()) << r.clip->name;
        for (size_t i = 0; i < render.size(); ++i)
            ASSERT_EQ(samples[i], eng::AudioClip::toSample(render[i])) << r.clip->name << " sample " << i;
    }
}

TEST_F(SoundBankTest, EverySlotIsFilledNamedAndSafe) {
    for (int i = 0; i < kSoundCount; ++i) {
        const Sound s = Sound(i);
        ASSERT_TRUE(bank_->clips[size_t(i)]) << i;
        const eng::AudioClip& c = clip(s);
        EXPECT_EQ(c.name, soundName(s));
        ASSERT_FALSE(c.samples.empty()) << c.name;
        const Buffer f = floats(c);
        EXPECT_LE(peakOf(f), 0.8f) << c.name;
        EXPECT_GT(rmsOf(f), 0.03f) << c.name << " is nearly silent";
        // Music is exempt because it loops: its last sample leads into its first and need not be
        // near zero.
        if (s != Sound::music) {
            EXPECT_LT(std::fabs(f.back()), 1e-3f) << c.name << " stops on a step";
        }
    }
}

TEST_F(SoundBankTest, LengthsFitTheirUse) {
    struct Case {
        Sound s;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {Sound::click, 0.01, 0.1},     {Sound::popUp, 0.1, 0.5},      {Sound::NormalHit, 0.15, 0.4},
        {Sound::TrophyHit, 0.15, 0.4}, {Sound::ZombieHit, 0.15, 0.4}, {Sound::FlameHit, 0.15, 0.4},
        {Sound::novaZgrada, 2.0, 3.0}, {Sound::falling, 1.7, 2.3},    {Sound::Plane, 2.0, 3.0},
        {Sound::music, 16.0, 60.0},    {Sound::metal, 0.4, 2.0},      {Sound::ChestOpenLegendary, 1.5, 3.5},
    };
    for (const Case& c : cases) {
        EXPECT_GE(clip(c.s).seconds(), c.minSeconds) << soundName(c.s);
        EXPECT_LE(clip(c.s).seconds(), c.maxSeconds) << soundName(c.s);
    }
    EXPECT_GT(clip(Sound::ChestOpenLegendary).seconds(), clip(Sound::ChestOpenNormal).seconds());
}

TEST_F(SoundBankTest, TheFourDrillsSoundDifferent) {
    const Sound drills[] = {Sound::NormalHit, Sound::TrophyHit, Sound::ZombieHit, Sound::FlameHit};
    for (int i = 0; i < 4; ++i) {
        // Starting at i + 1 compares each pair once and never a drill with itself.
        for (int j = i + 1; j < 4; ++j) {
            const Buffer a = floats(clip(drills[i]));
            const Buffer b = floats(clip(drills[j]));
            double ab = 0;
            for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) ab += double(a[k]) * b[k];
            // Correlation without any time shift: 1 for identical clips, near 0 for unrelated
            // ones. Sum and count cover the shorter clip but the RMS values the whole of each, so
            // it is approximate when lengths differ.
            const double corr = ab / (double(rmsOf(a)) * rmsOf(b) * double(std::min(a.size(), b.size())));
            EXPECT_LT(std::fabs(corr), 0.5) << soundName(drills[i]) << " vs " << soundName(drills[j]);
        }
    }
}

TEST_F(SoundBankTest, LadderClimbsAMajorScale) {
    const auto& ladder = bank_->scoreLadder;
    ASSERT_GE(ladder.size(), 8u);
    // Semitones between neighbouring notes; they add up to 12, so the eighth note is an octave
    // above the first.
    static constexpr int kMajorSteps[7] = {2, 2, 1, 2, 2, 2, 1};
    double previous = 0;
    for (size_t i = 0; i < ladder.size(); ++i) {
        const eng::AudioClip& c = *ladder[i];
        EXPECT_GE(c.seconds(), 0.25) << i;
        EXPECT_LE(c.seconds(), 0.5) << i;
        const Buffer f = floats(c);
        EXPECT_LE(peakOf(f), 0.8f) << i;
        // Measure past the bright attack, where the note has settled.
        const int from = samplesFor(0.03);
        const double hz = estimatePitch(f.data() + from, samplesFor(0.1), 300, 2000);
        // Stops here because a zero pitch would break the logarithm below and the division for the
        // next note.
        ASSERT_GT(hz, 0) << i;
        if (i > 0) {
            // A frequency ratio of about 1.122 gives 2 semitones and 1.059 gives 1; the tolerance
            // of 0.25 keeps the two apart. The pattern restarts each octave, so i = 8 uses entry 0
            // again.
            const double semis = 12.0 * std::log2(hz / previous);
            EXPECT_NEAR(semis, kMajorSteps[(i - 1) % 7], 0.25) << "step " << i;
        }
        previous = hz;
    }
    EXPECT_EQ(clip(Sound::score).samples, ladder.front()->samples);
}

TEST_F(SoundBankTest, MusicLoopsWithoutAJump) {
    ASSERT_TRUE(bank_->music);
    EXPECT_EQ(bank_->music, bank_->clips[size_t(int(Sound::music))]);
    const Buffer m = floats(*bank_->music);
    // The average change between neighbouring samples is the yardstick: a seam well below it is no
    // larger than the music's ordinary movement.
    double meanStep = 0;
    for (size_t i = 1; i < m.size(); ++i) meanStep += std::fabs(m[i] - m[i - 1]);
    meanStep /= double(m.size() - 1);
    const double seam = std::fabs(m.front() - m.back());
    EXPECT_LT(seam, 0.01);
    EXPECT_LT(seam, 0.5 * meanStep);
    // The curve keeps its slope across the seam too.
    const double slopeBefore = m[m.size() - 1] - m[m.size() - 2];
    // The step from the last sample to the first, as heard when the loop restarts. Matching levels
    // alone could still leave a kink, so it is compared with the step just before it.
    const double slopeAcross = m[0] - m[m.size() - 1];
    EXPECT_LT(std::fabs(slopeAcross - slopeBefore), 0.01);
}

TEST_F(SoundBankTest, SameSoundsEveryTime) {
    // A second full build must match sample for sample, so no recipe may depend on the clock, on
    // unseeded noise or on state left by the first build.
    const SoundBank again = makeSoundBank();
    for (int i = 0; i < kSoundCount; ++i)
        EXPECT_EQ(again.clips[size_t(i)]->samples, bank_->clips[size_t(i)]->samples) << i;
    ASSERT_EQ(again.scoreLadder.size(), bank_->scoreLadder.size());
    for (size_t i = 0; i < again.scoreLadder.size(); ++i)
        EXPECT_EQ(again.scoreLadder[i]->samples, bank_->scoreLadder[i]->samples) << i;
}

// Scene values name their sounds (an item's "sound"): each slot's name from kSoundSlots
// picks that slot back and no other. A value outside the enumeration has no name.
TEST(SoundNames, EachNamePicksItsOwnSlot) {
    std::set<std::string> names;
    for (const SoundSlot& slot : kSoundSlots) {
        EXPECT_STREQ(soundName(slot.sound), slot.name);
        // Starts outside the enumeration, so a lookup that reports success without writing its
        // result is noticed.
        Sound found = Sound(-1);
        EXPECT_TRUE(content::soundByName(slot.name, found)) << slot.name;
        EXPECT_EQ(found, slot.sound) << slot.name;
        EXPECT_TRUE(names.insert(slot.name).second) << slot.name << " names two slots";
    }
    // Preset to a real sound to show that a failed lookup leaves the caller's value alone.
    // Matching is case-sensitive, so a capital letter is enough to fail.
    Sound found = Sound::metal;
    EXPECT_FALSE(content::soundByName("unknown", found));
    EXPECT_FALSE(content::soundByName("Metal", found));
    EXPECT_EQ(found, Sound::metal);
    // Values past either end must give the fallback name instead of being used as an index.
    EXPECT_STREQ(soundName(Sound(99)), "unknown");
    EXPECT_STREQ(soundName(Sound(-1)), "unknown");
}
