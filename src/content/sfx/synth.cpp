/*
 * Synthesizes sound as buffers of float samples, from bare waveform to finished 16-bit data.
 * Generators turn seconds into a sample count through samplesFor and return a new Buffer;
 * envelopes, filters and effects then rework a Buffer in place, and the mixing functions layer or
 * join the results. Oscillator phase, filter memory and noise streams live in locals or in the
 * caller's objects, so separate renders do not affect each other. Order matters: echo, reverb and
 * mixAt can lengthen a buffer, so a fade applied earlier does not cover the new end, and toSamples
 * comes last because it clips whatever exceeds -1..1.
 */
#include "content/sfx/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace sfx {

namespace {

// PolyBLEP residual for a unit step at phase 0, t in [0, 1), dt = cycles per sample.
float polyBlep(float t, float dt) {
    // Just after the step the residual climbs from -1 to 0, just before it from 0 to +1. Added to
    // a jump from -1 to +1, both sides meet at 0, which softens the edge and its aliasing. With dt
    // 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// Fast rational tanh, exact at 0, saturating at +-1 beyond |x| = 3 (selects, not branches,
// so that loops over it vectorize).
inline float softTanh(float x) {
    const float x2 = x * x;
    // At x = 3 this gives 3 * 36 / 108 = 1, so the switch to the constant leaves no jump.
    const float y = x * (27.f + x2) / (27.f + 9.f * x2);
    return x > 3.f ? 1.f : (x < -3.f ? -1.f : y);
}

// Keeps filter cutoffs above zero and just under half the sample rate, where the coefficient
// formulas still give stable filters.
float clampHz(float hz) { return std::clamp(hz, 10.f, 0.49f * float(kRate)); }

}  // namespace

// Rounds to the nearest sample. The negated test also sends NaN to 0, along with zero and negative
// times, so callers get a count that is never negative for durations that fit an int.
int samplesFor(double seconds) {
    if (!(seconds > 0)) return 0;
    return int(std::lround(seconds * kRate));
}

double secondsOf(const Buffer& b) { return double(b.size()) / kRate; }

// Equal temperament around note 69 = 440 Hz: 12 notes up doubles the frequency, so 81 gives 880.
float midiToHz(float midiNote) { return 440.f * std::exp2((midiNote - 69.f) / 12.f); }

// Parses a capital letter, an optional # or b, and an octave with an optional minus; anything
// else, trailing characters included, gives -1. C4 is 12 * 5 + 0 = 60 and A4 is 69. Accidentals
// may cross the octave: Cb4 is 60 - 1 = 59, the same as B3.
int noteMidi(const char* name) {
    if (!name) return -1;
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semi = kSemis[letter - 'A'];
    int i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (name[i] < '0' || name[i] > '9') return -1;
    int octave = 0;
    while (name[i] >= '0' && name[i] <= '9') {
        octave = octave * 10 + (name[i] - '0');
        // Checked at each digit, so a long run of digits cannot overflow the int.
        if (octave > 10) return -1;
        ++i;
    }
    if (name[i] != '\0') return -1;
    if (negative) octave = -octave;
    const int midi = 12 * (octave + 1) + semi;
    return (midi < 0 || midi > 127) ? -1 : midi;
}

// An unreadable name gives 0 Hz, which the oscillators render as a phase that stands still.
float noteHz(const char* name) {
    const int m = noteMidi(name);
    return m < 0 ? 0.f : midiToHz(float(m));
}

// ---------------------------------------------------------------------------

namespace {

// One oscillator sample at phase t (cycles in [0, 1)) for dt cycles per sample.
template <Wave W>
inline float waveAt(float t, float dt, float pw) {
    if constexpr (W == Wave::Sine) {
        return sinUnit(t);
    } else if constexpr (W == Wave::Saw) {
        // The half-cycle shift makes the saw start at 0 instead of at its jump, so a tone begins
        // without a click. The jump falls, hence the residual is subtracted.
        float s = t + 0.5f;
        if (s >= 1.f) s -= 1.f;
        return 2.f * s - 1.f - polyBlep(s, dt);
    } else if constexpr (W == Wave::Square) {
        float v = t < pw ? 1.f : -1.f;
        v += polyBlep(t, dt);
        // Phase since the falling edge at pw, wrapped into 0..1, so that the same residual can
        // smooth that edge too.
        float f = t + 1.f - pw;
        if (f >= 1.f) f -= 1.f;
        v -= polyBlep(f, dt);
        // At pw 0.25 the plain mean is -0.5, so the levels become 1.5 and -0.5: narrow or wide
        // pulses peak above 1 before gain.
        return v - (2.f * pw - 1.f);  // zero mean at any duty cycle
    } else {
        // Starts at 0, peaks at a quarter cycle and has corners but no jumps, so it goes without a
        // residual.
        return t < 0.25f ? 4.f * t : (t < 0.75f ? 2.f - 4.f * t : 4.f * t - 4.f);
    }
}

// The ceiling keeps a phase step under half a cycle, so one subtraction is enough to wrap the
// phase. Negative frequencies become 0.
inline float cyclesPerSample(float hz) { return std::clamp(hz / float(kRate), 0.f, 0.49f); }
// A width of 0 or 1 would leave a flat wave, which the removal of the mean turns into silence.
inline float clampPw(float pw) { return std::clamp(pw, 0.02f, 0.98f); }

template <Wave W>
void renderTone(float* out, int n, const ToneSpec& tone) {
    constexpr int kControl = 32;  // vibrato and pulse-width LFOs run at control rate
    // A geometric glide needs both ends above zero; otherwise the glide falls back to linear.
    const bool expo = tone.curve == Curve::Exponential && tone.hzFrom > 0 && tone.hzTo > 0;
    const bool glide = tone.hzFrom != tone.hzTo;
    // The n - 1 steps between n samples make the last one land on hzTo: 400 to 100 Hz in 3 samples
    // has ratio 0.5 and plays 400, 200, 100. The linear step would be -150, playing 400, 250, 100.
    // A single sample keeps hzFrom.
    const double ratio =
        (expo && glide && n > 1) ? std::pow(double(tone.hzTo) / tone.hzFrom, 1.0 / (n - 1)) : 1.0;
    const double step = (!expo && glide && n > 1) ? (double(tone.hzTo) - tone.hzFrom) / (n - 1) : 0.0;
    // Linear approximation of 2^(cents / 1200), close for small depths: 50 cents gives 0.0289,
    // where the exact value is 0.0293.
    const float vib = tone.vibratoCents * 0.000577623f;  // ln(2) / 1200
    const bool pwm = W == Wave::Square && tone.pwmDepth != 0.f;
    // Double, because the glide multiplies or adds once per sample and the rounding errors would
    // pile up in a float.
    double hz = tone.hzFrom;
    float phase = 0, wobble = 1, pw = clampPw(tone.pulseWidth);
    for (int start = 0; start < n; start += kControl) {
        const float time = float(start) / float(kRate);
        if (vib != 0.f) wobble = 1.f + vib * sinCycles(tone.vibratoHz * time);
        if (pwm) pw = clampPw(tone.pulseWidth + tone.pwmDepth * sinCycles(tone.pwmHz * time));
        const int end = std::min(start + kControl, n);
        for (int i = start; i < end; ++i) {
            // The wobble scales only this sample's step and is not stored in hz, so vibrato does
            // not bend the glide itself.
            const float dt = cyclesPerSample(float(hz) * wobble);
            out[i] = tone.gain * waveAt<W>(phase, dt, pw);
            phase += dt;
            if (phase >= 1.f) phase -= 1.f;
            if (expo)
                hz *= ratio;
            else
                hz += step;
        }
    }
}

}  // namespace

// Returns the sample at the current phase and then advances, so the first call gives the wave at
// the starting phase. The frequency may change on each call without a break, since only the phase
// is carried over.
float Osc::next(float hz) {
    const float dt = cyclesPerSample(hz);
    float v = 0;
    switch (wave) {
        case Wave::Sine:
            v = waveAt<Wave::Sine>(phase, dt, 0.5f);
            break;
        case Wave::Saw:
            v = waveAt<Wave::Saw>(phase, dt, 0.5f);
            break;
        case Wave::Square:
            v = waveAt<Wave::Square>(phase, dt, clampPw(pulseWidth));
            break;
        case Wave::Triangle:
            v = waveAt<Wave::Triangle>(phase, dt, 0.5f);
            break;
    }
    phase += dt;
    if (phase >= 1.f) phase -= 1.f;
    return v;
}

Noise::Noise(uint32_t seed) : random_(content::SeededRandom::fromState(seed)) {
    // Stir the seed so neighbouring seeds give unrelated streams.
    for (int i = 0; i < 4; ++i) random_.next();
}

// white, pink and uniform draw from one stream, so adding or reordering calls changes all the
// values that follow.
float Noise::white() { return random_.signedUnit(); }

// Sums three low-passed copies of the same white sample, with different corners, and a little of
// the raw one, which approximates a spectrum falling by 3 dB per octave. The filter memory carries
// from call to call.
float Noise::pink() {
    const float w = white();
    b0_ = 0.99765f * b0_ + w * 0.0990460f;
    b1_ = 0.96300f * b1_ + w * 0.2965164f;
    b2_ = 0.57000f * b2_ + w * 1.0526913f;
    return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.2f;
}

float Noise::uniform(float lo, float hi) { return lo + (hi - lo) * (white() * 0.5f + 0.5f); }

// Exponential moves by equal ratios: from 100 to 400 the midpoint is 200, against 250 for linear.
// It needs both ends above zero, else linear is used. t outside 0..1 holds the nearer end.
float sweep(float from, float to, float t, Curve curve) {
    t = std::clamp(t, 0.f, 1.f);
    if (curve == Curve::Exponential && from > 0 && to > 0) return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

// A steady sine by rotation (two multiplies a sample, no polynomial).
void renderSteadySine(float* out, int n, float hz, float gain) {
    const double w = 2.0 * 3.14159265358979323846 * std::clamp(double(hz), 0.0, 0.49 * kRate) / kRate;
    const double c = 2.0 * std::cos(w);
    // The recurrence sin(k w) = 2 cos(w) sin((k-1) w) - sin((k-2) w) needs the two values before
    // the first step. It has no damping, so rounding errors persist; doubles keep them small.
    double y2 = -std::sin(w), y1 = 0;  // sin(-w), sin(0)
    for (int i = 0; i < n; ++i) {
        out[i] = gain * float(y1);
        const double y = c * y1 - y2;
        y2 = y1;
        y1 = y;
    }
}

Buffer tone(const ToneSpec& shape, double seconds) {
    const int n = samplesFor(seconds);
    Buffer b(static_cast<size_t>(n), 0.f);
    // The rotation cannot change pitch, so it serves only a sine without glide or vibrato.
    if (shape.wave == Wave::Sine && shape.hzFrom == shape.hzTo && shape.vibratoCents == 0.f) {
        renderSteadySine(b.data(), n, shape.hzFrom, shape.gain);
        return b;
    }
    // Choosing the wave once, out here, gives each shape its own loop with no switch per sample.
    switch (shape.wave) {
        case Wave::Sine:
            renderTone<Wave::Sine>(b.data(), n, shape);
            break;
        case Wave::Saw:
            renderTone<Wave::Saw>(b.data(), n, shape);
            break;
        case Wave::Square:
            renderTone<Wave::Square>(b.data(), n, shape);
            break;
        case Wave::Triangle:
            renderTone<Wave::Triangle>(b.data(), n, shape);
            break;
    }
    return b;
}

Buffer whiteNoise(double seconds, uint32_t seed, float gain) {
    Noise noise(seed);
    Buffer b(size_t(samplesFor(seconds)));
    for (float& s : b) s = gain * noise.white();
    return b;
}

Buffer pinkNoise(double seconds, uint32_t seed, float gain) {
    Noise noise(seed);
    Buffer b(size_t(samplesFor(seconds)));
    for (float& s : b) s = gain * noise.pink();
    return b;
}

// A sine whose phase is pushed by a second sine at ratio times its frequency. Only the index
// decays, so the sound loses overtones while its level stays at gain; a volume envelope has to be
// applied separately.
Buffer fm(const FmSpec& tone, double seconds) {
    const int n = samplesFor(seconds);
    Buffer b(static_cast<size_t>(n));
    double carrier = 0, mod = 0;
    const double dc = double(tone.carrierHz) / kRate;
    const double dm = dc * tone.ratio;
    // Factor per sample that brings the index to 1/e, about 0.37, after indexDecay seconds. Zero
    // or less keeps the index constant.
    const float k = tone.indexDecay > 0 ? std::exp(-1.f / (tone.indexDecay * float(kRate))) : 1.f;
    float index = tone.index / kTwoPi;  // radians -> cycles
    for (int i = 0; i < n; ++i) {
        b[size_t(i)] = tone.gain * sinCycles(float(carrier) + index * sinCycles(float(mod)));
        carrier += dc;
        if (carrier >= 1) carrier -= 1;
        mod += dm;
        // A high ratio can move the modulator by more than one cycle per sample, so all whole
        // cycles are dropped, not just one.
        if (mod >= 1) mod -= std::floor(mod);
        index *= k;
        if (std::fabs(index) < 1e-7f) index = 0.f;  // no denormals in long tails
    }
    return b;
}

// Renders sine and decay in one recurrence, without a separate envelope pass. A frequency at or
// below zero, or from half the sample rate up, gives silence of the full length, so layers keep
// their timing.
Buffer decayingSine(float hz, float amp, float timeConstant, double seconds, float attack) {
    const int n = samplesFor(seconds);
    Buffer b(static_cast<size_t>(n), 0.f);
    if (n == 0 || hz <= 0.f || hz >= 0.5f * float(kRate)) return b;
    // y[k] = r^k sin(k w) from y[k] = 2 r cos(w) y[k-1] - r^2 y[k-2].
    const double w = 2.0 * 3.14159265358979323846 * hz / kRate;
    const double r = timeConstant > 0 ? std::exp(-1.0 / (double(timeConstant) * kRate)) : 0.0;
    const double c1 = 2.0 * r * std::cos(w), c2 = -r * r;
    double y2 = 0, y1 = amp * r * std::sin(w);
    b[0] = 0.f;
    // The attack ramp scales only the output and leaves the recurrence alone, so the decay runs
    // from the very start. With no attack a is 0 and the division by it is never reached.
    const int a = std::min(samplesFor(attack), n);
    double level = std::fabs(double(amp));  // bound on |y|, to stop before denormals
    // Past this level the rest of the buffer keeps its zeros. From amp 1 that takes about 20.7
    // time constants.
    for (int i = 1; i < n && level > 1e-9; ++i) {
        const float g = i < a ? float(i) / float(a) : 1.f;
        b[size_t(i)] = g * float(y1);
        const double y = c1 * y1 + c2 * y2;
        y2 = y1;
        y1 = y;
        level *= r;
    }
    // Brings the last sample to exactly 0, in case the buffer ends while the sine still rings.
    fadeOut(b, 0.002);
    return b;
}

// ---------------------------------------------------------------------------

void applyAdsr(Buffer& b, const Adsr& env) {
    const int n = int(b.size());
    if (n == 0) return;
    const int a = std::min(samplesFor(env.attack), n);
    const int d = samplesFor(env.decay);
    // At least one sample and at most the whole buffer, which keeps relStart a valid index.
    const int r = std::clamp(samplesFor(env.release), 1, n);
    const int relStart = n - r;
    const float s = std::clamp(env.sustain, 0.f, 1.f);
    auto gate = [&](int i) {
        if (i < a) return float(i) / float(a);
        if (i < a + d) {
            const float x = 1.f - float(i - a) / float(d);
            // Squared, so it drops fast and then settles: with sustain 0.5, halfway through the
            // decay the level is 0.5 + 0.5 * 0.25 = 0.625.
            return s + (1.f - s) * x * x;
        }
        return s;
    };
    for (int i = 0; i < relStart; ++i) b[size_t(i)] *= gate(i);
    // The release starts from the level reached at that point, even midway through attack or
    // decay, so a short note has no jump there.
    const float from = gate(relStart);
    for (int i = relStart; i < n; ++i) {
        // Runs from 1 down to exactly 0 at the last sample; a release of one sample is just that
        // 0.
        const float x = r > 1 ? float(n - 1 - i) / float(r - 1) : 0.f;
        b[size_t(i)] *= from * x * x;
    }
}

// Ramps up linearly, then decays from full level, counting the time constant from the end of the
// attack. A time constant of zero or less leaves a single full sample after the ramp.
void applyExpDecay(Buffer& b, float timeConstant, float attack) {
    const int n = int(b.size());
    const int a = std::min(samplesFor(attack), n);
    const float k = timeConstant > 0 ? std::exp(-1.f / (timeConstant * float(kRate))) : 0.f;
    float env = 1.f;
    for (int i = 0; i < n; ++i) {
        if (i < a) {
            b[size_t(i)] *= float(i) / float(a);
        } else {
            b[size_t(i)] *= env;
            // Snaps to zero before the envelope can shrink into slow denormal numbers.
            env = env > 1e-9f ? env * k : 0.f;
        }
    }
    fadeOut(b, 0.002);
}

// The first sample becomes 0 and the ramp stops one step short of 1: over 4 samples the factors
// are 0, 0.25, 0.5, 0.75. A time longer than the buffer is cut to its length.
void fadeIn(Buffer& b, double seconds) {
    const int m = std::min(samplesFor(seconds), int(b.size()));
    for (int i = 0; i < m; ++i) b[size_t(i)] *= float(i) / float(m);
}

void fadeOut(Buffer& b, double seconds) {
    const int n = int(b.size());
    const int m = std::min(samplesFor(seconds), n);
    // Mirrors fadeIn: over 4 samples 0.75, 0.5, 0.25, 0, so the buffer ends on exact silence.
    for (int j = 0; j < m; ++j) b[size_t(n - m + j)] *= float(m - 1 - j) / float(m);
}

// Rises from 0 to full at the fraction peakAt of the length and falls back to 0 at the end, along
// a squared sine; halfway up the level is 0.5. The clamp on peakAt keeps both slopes from dividing
// by zero.
void applySwell(Buffer& b, float peakAt) {
    const int n = int(b.size());
    if (n < 2) return;
    const float p = std::clamp(peakAt, 0.01f, 0.99f);
    auto level = [&](int i) {
        const float t = float(i) / float(n - 1);
        const float x = t < p ? t / p : (1.f - t) / (1.f - p);
        const float s = sinCycles(0.25f * x);
        return s * s;
    };
    // Exact every 32 samples, linear in between.
    constexpr int kControl = 32;
    for (int start = 0; start < n; start += kControl) {
        // Ends at n - 1 at the latest, because level is defined up to there; the last sample is
        // left to the line after the loop.
        const int end = std::min(start + kControl, n - 1);
        const float g0 = level(start), g1 = level(end);
        const float step = end > start ? (g1 - g0) / float(end - start) : 0.f;
        for (int i = start; i < end; ++i) b[size_t(i)] *= g0 + step * float(i - start);
    }
    b[size_t(n - 1)] *= level(n - 1);
}

// ---------------------------------------------------------------------------

void OnePole::set(Type t, float cutoffHz) {
    type = t;
    // Share of the old value kept per sample; the lower the cutoff, the closer to 1. The memory z
    // is not cleared, so the cutoff can move while the filter runs.
    a = std::exp(-kTwoPi * clampHz(cutoffHz) / float(kRate));
}

float OnePole::process(float x) {
    z = (1.f - a) * x + a * z;
    // The high-pass is what the low-pass leaves over, so the two outputs add up to the input.
    return type == Type::LowPass ? z : x - z;
}

// Computes the standard second-order coefficients, with gain 1 at 0 Hz for the low-pass and at hz
// for the band-pass. Only coefficients change, not z1 and z2, and sweepFilter relies on that to
// retune without clicks.
void Biquad::set(Type t, float hz, float q) {
    const float w0 = kTwoPi * clampHz(hz) / float(kRate);
    const float c = std::cos(w0);
    // The floor under q prevents a division by zero.
    const float alpha = std::sin(w0) / (2.f * std::max(q, 0.05f));
    const float a0 = 1.f + alpha;
    switch (t) {
        case Type::LowPass:
            b0 = (1.f - c) * 0.5f;
            b1 = 1.f - c;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.f + c) * 0.5f;
            b1 = -(1.f + c);
            b2 = b0;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0.f;
            b2 = -alpha;
            break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.f * c / a0;
    a2 = (1.f - alpha) / a0;
}

float Biquad::process(float x) {
    const float y = b0 * x + z1;
    // Must run before z2 is updated, since it needs the z2 of the previous sample.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

// Uses a new filter per call, so nothing rings over from one buffer into the next.
static void runOnePole(Buffer& b, OnePole::Type t, float hz) {
    OnePole f;
    f.set(t, hz);
    for (float& s : b) s = f.process(s);
}

static void runBiquad(Buffer& b, Biquad::Type t, float hz, float q) {
    Biquad f;
    f.set(t, hz, q);
    for (float& s : b) s = f.process(s);
}

void onePoleLowPass(Buffer& b, float hz) { runOnePole(b, OnePole::Type::LowPass, hz); }
void onePoleHighPass(Buffer& b, float hz) { runOnePole(b, OnePole::Type::HighPass, hz); }
void lowPass(Buffer& b, float hz, float q) { runBiquad(b, Biquad::Type::LowPass, hz, q); }
void highPass(Buffer& b, float hz, float q) { runBiquad(b, Biquad::Type::HighPass, hz, q); }
void bandPass(Buffer& b, float hz, float q) { runBiquad(b, Biquad::Type::BandPass, hz, q); }

void sweepFilter(Buffer& b, Biquad::Type type, float hzFrom, float hzTo, float q, Curve curve) {
    constexpr int kBlock = 32;
    const int n = int(b.size());
    // One filter for the whole buffer: its memory has to survive from block to block.
    Biquad f;
    for (int start = 0; start < n; start += kBlock) {
        const int end = std::min(start + kBlock, n);
        // Position of the block's middle. In a short last block it can pass 1 slightly, as with 33
        // samples, where 32.5 / 32 = 1.016; sweep clamps it.
        const float t = n > 1 ? float(start + end) * 0.5f / float(n - 1) : 0.f;
        f.set(type, sweep(hzFrom, hzTo, t, curve), q);
        for (int i = start; i < end; ++i) b[size_t(i)] = f.process(b[size_t(i)]);
    }
}

// ---------------------------------------------------------------------------

void echo(Buffer& b, double delaySeconds, float feedback, float mix, double tailSeconds) {
    // A delay of at least one sample, or the ring would be empty and the loop below would never
    // advance.
    const size_t d = size_t(std::max(1, samplesFor(delaySeconds)));
    b.resize(b.size() + size_t(samplesFor(tailSeconds)), 0.f);
    // ring[i mod d] holds dry[i] + feedback * wet[i]; wet[i] is what it held d samples ago.
    // Within a stretch of d samples no sample depends on another, so it goes a stretch at a
    // time (a loop that vectorizes), each sample computed as it would be one by one.
    std::vector<float> ring(d, 0.f);
    float* r = ring.data();
    for (size_t start = 0; start < b.size(); start += d) {
        float* s = b.data() + start;
        const size_t m = std::min(d, b.size() - start);
        for (size_t j = 0; j < m; ++j) {
            const float wet = r[j];
            // Takes the dry sample, so it must come before the wet part is added to s[j]. With
            // feedback 0.5 and mix 0.4, a lone 1 returns as 0.4 after one delay and 0.2 after two.
            // The echoes die away only while feedback stays below 1 in magnitude.
            r[j] = s[j] + feedback * wet;
            s[j] += mix * wet;
        }
    }
}

// Four damped feedback delays run side by side, and their sum passes through two all-pass delays
// in turn, which thicken the echoes. The lengths are in samples, so the delay times depend on
// kRate. The added tail is cut at its end without a fade.
void reverb(Buffer& b, float roomSize, float damping, float mix, double tailSeconds) {
    static constexpr int kCombLen[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAllLen[2] = {556, 441};
    b.resize(b.size() + size_t(samplesFor(tailSeconds)), 0.f);
    // Maps roomSize to 0.7..0.98; staying below 1 is what makes the reverb die out.
    const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.f, 1.f);
    const float damp = std::clamp(damping, 0.f, 0.95f);
    std::vector<float> combs[4], alls[2];
    int combPos[4] = {}, allPos[2] = {};
    float store[4] = {};
    for (int c = 0; c < 4; ++c) combs[c].assign(size_t(kCombLen[c]), 0.f);
    for (int c = 0; c < 2; ++c) alls[c].assign(size_t(kAllLen[c]), 0.f);
    for (float& s : b) {
        // Scaled down because the combs build up: at feedback 0.98 a constant input grows 50-fold
        // in each.
        const float in = s * 0.1f;
        float out = 0;
        for (int c = 0; c < 4; ++c) {
            float& cell = combs[c][size_t(combPos[c])];
            const float y = cell;
            // A low-pass inside the loop: each pass loses more treble, so the tail darkens as it
            // fades.
            store[c] = y * (1.f - damp) + store[c] * damp;
            cell = in + store[c] * feedback;
            out += y;
            if (++combPos[c] == kCombLen[c]) combPos[c] = 0;
        }
        for (int c = 0; c < 2; ++c) {
            float& cell = alls[c][size_t(allPos[c])];
            const float bufOut = cell;
            // Stores the incoming value, so it must precede the line that overwrites out.
            cell = out + bufOut * 0.5f;
            out = bufOut - out;
            if (++allPos[c] == kAllLen[c]) allPos[c] = 0;
        }
        s += mix * out;
    }
}

// Quiet samples grow by about drive while loud ones flatten towards 1: with drive 2, 0.5 becomes
// 28 / 36 = 0.78.
void saturate(Buffer& b, float drive) {
    float* p = b.data();
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) p[i] = softTanh(drive * p[i]);
}

// ---------------------------------------------------------------------------

void mixAt(Buffer& dst, const Buffer& src, int offset, float gain) {
    // A negative offset shifts the sound to the start instead of cutting off its beginning.
    offset = std::max(offset, 0);
    const size_t need = size_t(offset) + src.size();
    if (dst.size() < need) dst.resize(need, 0.f);
    // Taken after the resize, which may move the storage.
    float* out = dst.data() + offset;
    for (size_t i = 0; i < src.size(); ++i) out[i] += gain * src[i];
}

void mixAtSeconds(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
    mixAt(dst, src, samplesFor(atSeconds), gain);
}

// The result is a.size() + b.size() - x long, the overlap x being limited to the shorter buffer.
// Weights are taken at sample centres and add up to 1: for x = 2 they are 0.75/0.25, then
// 0.25/0.75.
Buffer concat(const Buffer& a, const Buffer& b, double crossfadeSeconds) {
    const int x = std::min({samplesFor(crossfadeSeconds), int(a.size()), int(b.size())});
    Buffer out(a);
    const size_t start = a.size() - size_t(x);
    for (int i = 0; i < x; ++i) {
        const float t = (float(i) + 0.5f) / float(x);
        out[start + size_t(i)] = a[start + size_t(i)] * (1.f - t) + b[size_t(i)] * t;
    }
    out.insert(out.end(), b.begin() + x, b.end());
    return out;
}

void scale(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void multiply(Buffer& b, const Buffer& by) {
    // Where by has ended b is silenced, but its length stays.
    for (size_t i = 0; i < b.size(); ++i) b[i] *= i < by.size() ? by[i] : 0.f;
}

// Folds the tail past the loop point back onto the start, so that ringing continues across the
// seam: with length 4, sample 9 is added to sample 1. A buffer that is already short enough is
// neither changed nor padded.
void wrapIntoLoop(Buffer& b, int loopLength) {
    if (loopLength <= 0 || b.size() <= size_t(loopLength)) return;
    const size_t len = size_t(loopLength);
    for (size_t i = len; i < b.size(); ++i) b[i % len] += b[i];
    b.resize(len);
}

float peakOf(const Buffer& b) {
    // For magnitudes that are not NaN the order of the floats is the order of their bits, so
    // the largest is an integer maximum, which vectorizes (a float one may not). NaNs count
    // for nothing, as they do in std::max(p, NaN).
    // (Cleared of the sign, the bits fit a signed int, whose maximum plain SSE2 has.)
    int32_t most = 0;
    const float* in = b.data();
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        int32_t bits;
        std::memcpy(&bits, in + i, sizeof bits);
        bits &= 0x7fffffff;
        // 0x7f800000 is infinity and anything above it a NaN, so an infinite sample does count as
        // the peak.
        bits = bits > 0x7f800000 ? 0 : bits;
        most = std::max(most, bits);
    }
    float p;
    std::memcpy(&p, &most, sizeof p);
    return p;
}

float rmsOf(const Buffer& b) {
    if (b.empty()) return 0;
    double sum = 0;
    for (float s : b) sum += double(s) * s;
    return float(std::sqrt(sum / double(b.size())));
}

void normalize(Buffer& b, float peak) {
    const float p = peakOf(b);
    // Near-silence is left alone rather than blown up by a huge gain. An infinite peak is skipped
    // too, as its gain of 0 would turn infinities into NaN.
    if (!(p > 1e-9f) || !std::isfinite(p)) return;
    scale(b, peak / p);
}

eng::Samples toSamples(const Buffer& b) {
    eng::Samples out(b.size());
    const float* in = b.data();
    int16_t* to = out.data();
    const size_t n = b.size();
    // AudioClip::toSample without branches, so that the loop vectorizes: the same clamps and
    // the same rounding, sample for sample.
    constexpr float kRound = 12582912.f;
    for (size_t i = 0; i < n; ++i) {
        float v = in[i];
        // Comes before the clamps, which would let a NaN through because its comparisons are
        // false.
        v = v == v ? v : 0.f;
        v = v < -1.f ? -1.f : v;
        v = v > 1.f ? 1.f : v;
        // kRound is 1.5 * 2^23, where neighbouring floats are 1 apart, so the addition itself
        // rounds to a whole number and the subtraction recovers it: 100.4 becomes 100, and the tie
        // 2.5 goes to the even 2. This needs the default rounding mode and a compiler that does
        // not reorder float arithmetic, or the two steps would cancel out.
        to[i] = int16_t(int32_t((v * eng::AudioClip::kFullScale + kRound) - kRound));
    }
    return out;
}

}  // namespace sfx
