#pragma once
// Small sound synthesis toolkit: every clip of the game is built from these at start-up.
// Buffers are mono float samples at eng::kAudioSampleRate. Everything is deterministic:
// noise comes from explicitly seeded generators, never from global state.
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/seeded_random.h"
#include "platform/audio_clip.h"

namespace sfx {

using Buffer = std::vector<float>;

constexpr int kRate = eng::kAudioSampleRate;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// Number of samples in `seconds` (rounded, never negative).
int samplesFor(double seconds);
double secondsOf(const Buffer& b);

// Equal temperament, MIDI note 69 = A4 = 440 Hz; fractional notes allowed.
float midiToHz(float midiNote);
// Hz of a note name such as "C5", "F#4", "Bb3"; 0 for anything that is not a note.
float noteHz(const char* name);
// MIDI number of a note name, -1 for anything that is not a note.
int noteMidi(const char* name);

// sin(2*pi*t) for t in [0, 1], accurate to about 1e-5; branch-free and much cheaper than std::sin.
inline float sinUnit(float t) {
    float x = t < 0.5f ? t : t - 1.f;  // [-0.5, 0.5), same sine
    const float a = std::fabs(x), b = 0.5f - a;
    x = std::copysign(a < b ? a : b, x);  // [-0.25, 0.25], same sine
    const float u = x * kTwoPi;
    const float u2 = u * u;
    return u * (1.f + u2 * (-1.f / 6.f + u2 * (1.f / 120.f + u2 * (-1.f / 5040.f + u2 * (1.f / 362880.f)))));
}

// sin(2*pi*cycles) for any |cycles| below 2^31.
inline float sinCycles(float cycles) {
    float x = cycles - float(int(cycles));  // (-1, 1)
    return sinUnit(x < 0.f ? x + 1.f : x);
}

// ---------------------------------------------------------------------------
// Oscillators

enum class Wave { Sine, Square, Saw, Triangle };

// Phase-accumulating oscillator; square and saw are band-limited (PolyBLEP) so high
// notes stay clean. Sine, saw and triangle start at 0 rising; the square starts on its
// rising edge and is zero-mean at any duty cycle (so a 25% pulse spans -0.5..1.5).
struct Osc {
    Wave wave = Wave::Sine;
    float pulseWidth = 0.5f;  // square only: fraction of the cycle that is high
    float phase = 0;          // cycles, in [0, 1)
    float next(float hz);     // the sample at the current phase, then advance
};

// Seeded noise: white in -1..1 and pink (-3 dB/octave, roughly -1..1), drawn from the
// content's one random source.
class Noise {
public:
    explicit Noise(uint32_t seed);
    float white();
    float pink();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);

private:
    content::SeededRandom random_;
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

enum class Curve { Linear, Exponential };
// The value between `from` and `to` at t in 0..1 (exponential needs both > 0).
float sweep(float from, float to, float t, Curve curve);

struct ToneSpec {
    Wave wave = Wave::Sine;
    float hzFrom = 440, hzTo = 440;  // pitch sweep over the whole tone
    Curve curve = Curve::Exponential;
    float pulseWidth = 0.5f;  // square: base duty cycle
    float pwmDepth = 0;       // square: duty swing (+-), e.g. 0.2
    float pwmHz = 0;
    float vibratoCents = 0;  // pitch wobble depth
    float vibratoHz = 0;
    float gain = 1;
};
Buffer tone(const ToneSpec& shape, double seconds);

// White or pink noise.
Buffer whiteNoise(double seconds, uint32_t seed, float gain = 1);
Buffer pinkNoise(double seconds, uint32_t seed, float gain = 1);

// Two-operator FM: carrier at carrierHz, modulator at carrierHz * ratio. The index
// (modulation depth in radians) falls from `index` with time constant `indexDecay`
// seconds (0 keeps it constant); bright attacks that mellow out, like bells.
struct FmSpec {
    float carrierHz = 440;
    float ratio = 1;
    float index = 1;
    float indexDecay = 0;
    float gain = 1;
};
Buffer fm(const FmSpec& tone, double seconds);

// amp * sin(2*pi*hz*t) * exp(-t / timeConstant) with a linear attack, by a two-pole
// resonator (no per-sample sine); ends with a short fade to 0. The building block of
// bells, bars and knocks.
Buffer decayingSine(float hz, float amp, float timeConstant, double seconds, float attack = 0.001f);

// ---------------------------------------------------------------------------
// Envelopes (in place)

// Attack, decay and release in seconds, sustain as a level. The release takes the
// last `release` seconds of the buffer; the envelope ends at exactly 0.
struct Adsr {
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};
void applyAdsr(Buffer& b, const Adsr& env);
// Linear attack of `attack` seconds, then exp(-t / timeConstant); a short fade to 0
// at the very end so the clip never stops on a step.
void applyExpDecay(Buffer& b, float timeConstant, float attack = 0.002f);
void fadeIn(Buffer& b, double seconds);
void fadeOut(Buffer& b, double seconds);
// Multiply by a smooth bump: sin^2 rising to 1 at `peakAt` (0..1 of the length) and back to 0.
void applySwell(Buffer& b, float peakAt);

// ---------------------------------------------------------------------------
// Filters

// One-pole low/high pass (6 dB/octave).
struct OnePole {
    enum class Type { LowPass, HighPass };
    Type type = Type::LowPass;
    float a = 0, z = 0;
    void set(Type t, float cutoffHz);
    float process(float x);
};

// RBJ biquad (12 dB/octave low/high pass, constant-peak band pass).
struct Biquad {
    enum class Type { LowPass, HighPass, BandPass };
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    void set(Type t, float hz, float q = 0.7071f);
    float process(float x);
};

void onePoleLowPass(Buffer& b, float hz);
void onePoleHighPass(Buffer& b, float hz);
void lowPass(Buffer& b, float hz, float q = 0.7071f);
void highPass(Buffer& b, float hz, float q = 0.7071f);
void bandPass(Buffer& b, float hz, float q = 1.f);
// A biquad whose centre/cutoff glides from hzFrom to hzTo over the buffer.
void sweepFilter(Buffer& b, Biquad::Type type, float hzFrom, float hzTo, float q,
                 Curve curve = Curve::Exponential);

// ---------------------------------------------------------------------------
// Effects

// Feedback echo (repeats every `delaySeconds`, each `feedback` times the last, added at
// `mix`); the buffer grows by `tailSeconds` so the repeats can ring out.
void echo(Buffer& b, double delaySeconds, float feedback, float mix, double tailSeconds);
// Small room reverb (four damped combs into two all-passes); grows by `tailSeconds`.
void reverb(Buffer& b, float roomSize, float damping, float mix, double tailSeconds);
// tanh-style saturation: drive > 1 adds grit; output stays within -1..1.
void saturate(Buffer& b, float drive);

// ---------------------------------------------------------------------------
// Mixing and levels

// Adds src * gain into dst starting at sample `offset` (clamped to >= 0); dst grows as needed.
void mixAt(Buffer& dst, const Buffer& src, int offset, float gain = 1);
void mixAtSeconds(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1);
// a then b, with a linear crossfade of `crossfadeSeconds` (clamped to the shorter buffer).
Buffer concat(const Buffer& a, const Buffer& b, double crossfadeSeconds = 0);
void scale(Buffer& b, float gain);
// Sample-wise product (ring modulation / custom envelope); a shorter `by` leaves the rest silent.
void multiply(Buffer& b, const Buffer& by);
// Folds everything past `loopLength` back onto the start (tails of a loop ring into its beginning).
void wrapIntoLoop(Buffer& b, int loopLength);

float peakOf(const Buffer& b);
float rmsOf(const Buffer& b);
// Scales so the peak is `peak`; a silent buffer stays silent.
void normalize(Buffer& b, float peak);

// A finished buffer as a clip's 16-bit samples, each rounded to the nearest step.
eng::Samples toSamples(const Buffer& b);

}  // namespace sfx
