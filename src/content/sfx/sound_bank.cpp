#include "content/sfx/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "audio/sound.h"
#include "content/sfx/synth.h"

using namespace sfx;

namespace {

Buffer normalized(Buffer b, float peak) {
    normalize(b, peak);
    return b;
}

// A decaying sine partial.
Buffer partial(float hz, float amp, float decay, double seconds, float attack = 0.001f) {
    return decayingSine(hz, amp, decay, seconds, attack);
}

// A struck steel bar: the modes of a free beam, higher ones dying faster.
Buffer metalPing(float baseHz, float amp, float decay, double seconds) {
    static constexpr float kModes[4] = {1.f, 2.756f, 5.404f, 8.933f};
    static constexpr float kAmps[4] = {1.f, 0.55f, 0.3f, 0.15f};
    Buffer out(size_t(samplesFor(seconds)), 0.f);
    for (int m = 0; m < 4; ++m) {
        const float hz = baseHz * kModes[m];
        if (hz > 15000.f) break;
        mixAt(out, partial(hz, amp * kAmps[m], decay / (1.f + 0.8f * float(m)), seconds), 0);
    }
    return out;
}

// A bright bell: harmonic partials, the upper ones fading first (the pitch stays clear);
// `brightness` lifts the upper partials.
Buffer bell(float hz, float decay, double seconds, float brightness = 1.5f) {
    Buffer b = partial(hz, 1.f, decay, seconds, 0.0015f);
    mixAt(b, partial(2.f * hz, 0.35f * brightness, 0.5f * decay, seconds, 0.0015f), 0);
    mixAt(b, partial(3.f * hz, 0.18f * brightness, 0.3f * decay, seconds, 0.0015f), 0);
    if (brightness > 1.f && 4.f * hz < 16000.f)
        mixAt(b, partial(4.f * hz, 0.1f * brightness, 0.2f * decay, seconds, 0.0015f), 0);
    return b;
}

// A knock on a wooden box.
Buffer woodKnock(float pitch, float amp, uint32_t seed) {
    constexpr double kLen = 0.12;
    Buffer b(size_t(samplesFor(kLen)), 0.f);
    mixAt(b, partial(205.f * pitch, 1.f, 0.040f, kLen), 0);
    mixAt(b, partial(480.f * pitch, 0.55f, 0.028f, kLen), 0);
    mixAt(b, partial(1130.f * pitch, 0.3f, 0.014f, kLen), 0);
    Buffer hit = whiteNoise(0.012, seed, 0.6f);
    bandPass(hit, 1400.f * pitch, 1.2f);
    applyExpDecay(hit, 0.003f, 0.0005f);
    mixAt(b, hit, 0);
    scale(b, amp);
    return b;
}

// Finishes a clip: a fade over its last `fadeSeconds` so it never stops on a step, then the
// loudest sample at `peak`.
Buffer finished(Buffer b, float peak, double fadeSeconds) {
    fadeOut(b, fadeSeconds);
    normalize(b, peak);
    return b;
}

// The bright front of a hit for a phone's small speaker: a short high hiss and two high
// metallic ticks, all gone in a few tens of milliseconds.
Buffer brightBite(uint32_t seed, float tickHz) {
    constexpr double kLen = 0.06;
    Buffer b(size_t(samplesFor(kLen)), 0.f);
    Buffer hiss = whiteNoise(kLen, seed);
    highPass(hiss, 3000.f);
    normalize(hiss, 1.f);
    applyExpDecay(hiss, 0.008f, 0.0004f);
    mixAt(b, hiss, 0, 0.8f);
    mixAt(b, partial(tickHz, 0.5f, 0.012f, kLen, 0.0004f), 0);
    mixAt(b, partial(tickHz * 1.47f, 0.3f, 0.008f, kLen, 0.0004f), 0);
    return b;
}

// ---------------------------------------------------------------------------
// Steel and site

Buffer metalClang() {
    constexpr double kLen = 1.2;
    static constexpr float kModes[5] = {1.f, 2.756f, 5.404f, 8.933f, 13.34f};
    static constexpr float kAmps[5] = {1.f, 0.6f, 0.4f, 0.22f, 0.12f};
    static constexpr float kDecay[5] = {0.3f, 0.22f, 0.15f, 0.09f, 0.05f};
    const float f0 = 392.f;
    Buffer b(size_t(samplesFor(kLen)), 0.f);
    for (int m = 0; m < 5; ++m) mixAt(b, partial(f0 * kModes[m], kAmps[m], kDecay[m], kLen), 0);
    // Slightly detuned twins make the ring beat like a long beam.
    mixAt(b, partial(f0 * 1.004f, 0.5f, 0.28f, kLen), 0);
    mixAt(b, partial(f0 * 2.756f * 0.997f, 0.3f, 0.2f, kLen), 0);
    Buffer thunk = tone({.wave = Wave::Sine, .hzFrom = 140.f, .hzTo = 90.f, .gain = 0.6f}, 0.2);
    applyExpDecay(thunk, 0.05f, 0.001f);
    mixAt(b, thunk, 0);
    Buffer strike = whiteNoise(0.03, 101, 0.5f);
    bandPass(strike, 3500.f, 0.8f);
    applyExpDecay(strike, 0.006f, 0.0003f);
    mixAt(b, strike, 0);
    lowPass(b, 8000.f);
    fadeOut(b, 0.3);
    reverb(b, 0.45f, 0.4f, 0.25f, 0.35);
    return b;
}

Buffer landingCrash() {
    Buffer b(size_t(samplesFor(1.1)), 0.f);
    Buffer thud = tone({.wave = Wave::Sine, .hzFrom = 120.f, .hzTo = 38.f}, 0.45);
    applyExpDecay(thud, 0.14f, 0.003f);
    mixAt(b, thud, 0, 0.25f);
    // The smash a small speaker can give: a bright crack and a hiss of debris.
    mixAt(b, brightBite(204, 3100.f), 0, 0.7f);
    Buffer shatter = whiteNoise(0.4, 205);
    highPass(shatter, 2500.f);
    normalize(shatter, 0.6f);
    applyExpDecay(shatter, 0.09f, 0.002f);
    mixAt(b, shatter, 0);
    Buffer body = pinkNoise(0.35, 201);
    lowPass(body, 350.f);
    normalize(body, 0.3f);
    applyExpDecay(body, 0.09f, 0.002f);
    mixAt(b, body, 0);
    Buffer crash = whiteNoise(0.5, 202);
    bandPass(crash, 1500.f, 0.6f);
    normalize(crash, 0.35f);
    applyExpDecay(crash, 0.12f, 0.002f);
    mixAt(b, crash, 0);
    Buffer bounce = tone({.wave = Wave::Sine, .hzFrom = 95.f, .hzTo = 40.f, .gain = 0.2f}, 0.3);
    applyExpDecay(bounce, 0.08f, 0.003f);
    mixAtSeconds(b, bounce, 0.24);
    Noise rng(203);
    static constexpr double kDebris[4] = {0.09, 0.2, 0.33, 0.47};
    for (double at : kDebris)
        mixAtSeconds(b, metalPing(rng.uniform(800.f, 1300.f), rng.uniform(0.12f, 0.22f), 0.12f, 0.35), at);
    lowPass(b, 6000.f);
    reverb(b, 0.4f, 0.5f, 0.18f, 0.3);
    return b;
}

Buffer constructionRise() {
    constexpr double kLen = 2.6;
    const int n = samplesFor(kLen);
    Buffer rumble = pinkNoise(kLen, 301);
    lowPass(rumble, 160.f, 0.9f);
    for (int i = 0; i < n; i += 32) {  // a 7 Hz shake, at control rate
        const float g = 0.75f + 0.25f * sinCycles(7.f * float(i) / float(kRate));
        for (int j = i; j < std::min(i + 32, n); ++j) rumble[size_t(j)] *= g;
    }
    normalize(rumble, 0.8f);

    Buffer drone = tone({.wave = Wave::Saw, .hzFrom = 55.f, .hzTo = 98.f, .gain = 0.5f}, kLen);
    mixAt(drone, tone({.wave = Wave::Saw, .hzFrom = 82.5f, .hzTo = 147.f, .gain = 0.3f}, kLen), 0);
    sweepFilter(drone, Biquad::Type::LowPass, 250.f, 1400.f, 1.1f);
    normalize(drone, 0.55f);

    Buffer whine = pinkNoise(kLen, 302);
    sweepFilter(whine, Biquad::Type::BandPass, 800.f, 2500.f, 2.f);
    normalize(whine, 0.22f);

    Buffer b(size_t(n), 0.f);
    mixAt(b, rumble, 0);
    mixAt(b, drone, 0);
    mixAt(b, whine, 0);
    int k = 0;
    for (double at = 0.15; at < 2.2; at += 0.3, ++k)
        mixAtSeconds(b, metalPing(500.f * (1.f + 0.05f * float(k)), 0.35f, 0.09f, 0.35), at);
    b.resize(size_t(n));
    onePoleHighPass(b, 25.f);
    fadeIn(b, 0.25);
    fadeOut(b, 0.5);
    return b;
}

Buffer fallingWhistle() {
    constexpr double kLen = 2.0;
    Buffer whistle = tone({.wave = Wave::Sine,
                           .hzFrom = 1600.f,
                           .hzTo = 320.f,
                           .vibratoCents = 25.f,
                           .vibratoHz = 5.5f,
                           .gain = 0.55f},
                          kLen);
    Buffer whoosh = pinkNoise(kLen, 401);
    sweepFilter(whoosh, Biquad::Type::BandPass, 2400.f, 350.f, 1.2f);
    normalize(whoosh, 0.45f);
    mixAt(whistle, whoosh, 0);
    fadeIn(whistle, 0.12);
    fadeOut(whistle, 0.35);
    return whistle;
}

// ---------------------------------------------------------------------------
// Drills

struct DrillSpec {
    Wave wave;
    float pulseWidth;
    float motorHz;
    float bend;  // pitch at the end relative to the start
    float chatterHz, chatterDepth;
    float noiseHz, noiseQ, noiseGain;
    float lowPassHz, drive;
    uint32_t seed;
};

constexpr double kDrillLen = 0.26;

Buffer drill(const DrillSpec& d) {
    const int n = samplesFor(kDrillLen);
    Buffer b(static_cast<size_t>(n));
    Osc motor{d.wave, d.pulseWidth};
    Osc sub{Wave::Triangle};
    Osc chatter{Wave::Sine};
    Noise noise(d.seed);
    Biquad grit;
    grit.set(Biquad::Type::BandPass, d.noiseHz, d.noiseQ);
    const float spinK = std::exp(-1.f / (0.035f * float(kRate)));  // spin-up in ~35 ms
    float spinLag = 0.45f;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n - 1);
        const float hz = d.motorHz * (1.f - spinLag) * (1.f + (d.bend - 1.f) * t);
        spinLag *= spinK;
        const float m = 0.85f * motor.next(hz) + 0.15f * sub.next(0.5f * hz);
        const float am = 1.f - d.chatterDepth * (0.5f + 0.5f * chatter.next(d.chatterHz));
        const float g = d.noiseGain * grit.process(noise.white());
        b[size_t(i)] = m * am + g * (0.6f + 0.4f * am);
    }
    saturate(b, d.drive);
    onePoleHighPass(b, 40.f);  // saturating an uneven wave leaves an offset
    lowPass(b, d.lowPassHz);
    // A phone's speaker gives little below 250 Hz: the body sits above it, with the bite of
    // the bit on steel over the top.
    highPass(b, 260.f);
    Buffer bite = whiteNoise(kDrillLen, d.seed + 50);
    bandPass(bite, 4200.f, 1.2f);
    normalize(bite, 0.22f);
    mixAt(b, bite, 0);
    applyAdsr(b, {.attack = 0.008f, .decay = 0.05f, .sustain = 0.8f, .release = 0.07f});
    mixAt(b, brightBite(d.seed + 60, 3600.f), 0, 0.9f);
    return b;
}

Buffer drillNormal() {
    return drill({Wave::Saw, 0.5f, 190.f, 1.06f, 38.f, 0.45f, 2800.f, 1.0f, 0.5f, 5500.f, 1.6f, 501});
}

Buffer drillTrophy() {
    Buffer b = normalized(
        drill({Wave::Square, 0.3f, 300.f, 1.12f, 52.f, 0.3f, 5200.f, 1.5f, 0.3f, 8000.f, 1.3f, 502}), 0.7f);
    // A golden glint on top of the whirr: metallic FM pings (inharmonic ratio).
    static constexpr float kGlint[3] = {1318.5f, 1975.5f, 2637.f};
    for (int i = 0; i < 3; ++i) {
        Buffer ping = fm({.carrierHz = kGlint[i], .ratio = 1.41f, .index = 1.2f, .indexDecay = 0.03f}, 0.15);
        applyExpDecay(ping, 0.05f - 0.008f * float(i), 0.001f);
        lowPass(ping, 10000.f);
        mixAtSeconds(b, ping, 0.05 * i, 0.35f - 0.05f * float(i));
    }
    return b;
}

Buffer drillZombie() {
    Buffer b = normalized(
        drill({Wave::Saw, 0.5f, 100.f, 0.78f, 23.f, 0.65f, 850.f, 0.8f, 0.6f, 2400.f, 3.5f, 503}), 0.7f);
    // A groan: a wobbling low voice through two "uh" formants.
    Buffer voice =
        tone({.wave = Wave::Saw, .hzFrom = 120.f, .hzTo = 82.f, .vibratoCents = 45.f, .vibratoHz = 6.f},
             kDrillLen);
    Buffer f1 = voice, f2 = voice;
    bandPass(f1, 520.f, 3.f);
    bandPass(f2, 1000.f, 4.f);
    mixAt(f1, f2, 0, 0.6f);
    normalize(f1, 0.45f);
    applyAdsr(f1, {.attack = 0.03f, .decay = 0.05f, .sustain = 0.9f, .release = 0.08f});
    mixAt(b, f1, 0);
    return b;
}

Buffer drillFlame() {
    Buffer b = normalized(
        drill({Wave::Saw, 0.5f, 170.f, 1.1f, 44.f, 0.35f, 1800.f, 0.7f, 0.35f, 7000.f, 2.f, 504}), 0.65f);
    const int n = int(b.size());
    Buffer roar = pinkNoise(kDrillLen, 505);
    sweepFilter(roar, Biquad::Type::BandPass, 500.f, 1500.f, 0.9f);
    normalize(roar, 0.4f);
    applyAdsr(roar, {.attack = 0.02f, .decay = 0.05f, .sustain = 0.8f, .release = 0.08f});
    mixAt(b, roar, 0);
    // Crackles: sparse tiny bursts, like sparks popping in a fire.
    Buffer crackle(size_t(n), 0.f);
    Noise rng(506);
    for (int i = 0; i < n - 200; ++i) {
        if (rng.uniform(0.f, 1.f) >= 0.0035f) continue;
        const float amp = rng.uniform(0.3f, 1.f);
        float env = amp;
        for (int j = 0; j < 120; ++j, env *= 0.975f) crackle[size_t(i + j)] += env * rng.white();
    }
    highPass(crackle, 1800.f);
    lowPass(crackle, 8000.f);
    normalize(crackle, 0.5f);
    fadeOut(crackle, 0.03);
    mixAt(b, crackle, 0);
    return b;
}

// ---------------------------------------------------------------------------
// Sky

Buffer planePass() {
    constexpr double kLen = 2.6;
    const int n = samplesFor(kLen);
    Buffer b(static_cast<size_t>(n));
    Osc engine{Wave::Saw};
    Osc harm{Wave::Square, 0.3f};
    Osc chop{Wave::Sine};
    Noise noise(601);
    Biquad lp;
    const float tanhEdge = std::tanh(2.5f);
    float doppler = 1.f, prox = 0.f;
    for (int i = 0; i < n; ++i) {
        if ((i & 31) == 0) {
            const float x = 2.f * float(i) / float(n - 1) - 1.f;  // -1 far ahead .. 1 far behind
            doppler = 1.f - 0.1f * std::tanh(2.5f * x) / tanhEdge;
            prox = 1.f / (1.f + 9.f * x * x);
            lp.set(Biquad::Type::LowPass, 500.f + 2800.f * prox, 0.8f);
        }
        const float f = 118.f * doppler;
        const float c = chop.next(29.f * doppler);
        const float am = 0.6f + 0.4f * c * c;
        const float s = (0.55f * engine.next(f) + 0.25f * harm.next(2.f * f) + 0.45f * noise.pink()) * am;
        b[size_t(i)] = lp.process(s) * (0.15f + 0.85f * prox);
    }
    onePoleHighPass(b, 30.f);
    fadeIn(b, 0.25);
    fadeOut(b, 0.3);
    return b;
}

// ---------------------------------------------------------------------------
// UI

Buffer softClick() {
    Buffer b = tone({.wave = Wave::Sine, .hzFrom = 1500.f, .hzTo = 900.f}, 0.035);
    applyExpDecay(b, 0.007f, 0.0008f);
    Buffer tick = whiteNoise(0.004, 701, 0.4f);
    lowPass(tick, 3500.f);
    fadeOut(tick, 0.004);
    mixAt(b, tick, 0);
    return b;
}

Buffer bubblePop() {
    Buffer b = tone({.wave = Wave::Sine, .hzFrom = 330.f, .hzTo = 1050.f}, 0.11);
    applyExpDecay(b, 0.045f, 0.004f);
    Buffer second = tone({.wave = Wave::Sine, .hzFrom = 520.f, .hzTo = 1500.f}, 0.09);
    applyExpDecay(second, 0.03f, 0.003f);
    mixAtSeconds(b, second, 0.055, 0.45f);
    lowPass(b, 6000.f);
    reverb(b, 0.3f, 0.5f, 0.12f, 0.15);
    return b;
}

Buffer coinsJingle() {
    Buffer b;
    Noise rng(801);
    static constexpr double kAt[7] = {0.0, 0.045, 0.1, 0.14, 0.21, 0.29, 0.36};
    static constexpr float kAmp[7] = {1.f, 0.8f, 0.9f, 0.7f, 0.8f, 0.6f, 0.5f};
    for (int i = 0; i < 7; ++i) {
        const float base = rng.uniform(2300.f, 3300.f);
        Buffer coin = partial(base, 1.f, 0.08f, 0.18);
        mixAt(coin, partial(base * 2.31f, 0.55f, 0.05f, 0.18), 0);
        mixAt(coin, partial(base * 3.87f, 0.3f, 0.03f, 0.18), 0);
        mixAtSeconds(b, coin, kAt[i], 0.45f * kAmp[i]);
    }
    // "Cha-ching": two bright bell notes.
    mixAtSeconds(b, bell(1318.5f, 0.12f, 0.35), 0.0, 0.6f);
    mixAtSeconds(b, bell(1975.5f, 0.14f, 0.4), 0.09, 0.6f);
    lowPass(b, 10000.f);
    reverb(b, 0.35f, 0.5f, 0.2f, 0.3);
    return b;
}

// ---------------------------------------------------------------------------
// Chests

Buffer boxRattle() {
    Buffer b;
    Noise rng(901);
    static constexpr double kAt[7] = {0.0, 0.055, 0.12, 0.17, 0.245, 0.31, 0.37};
    static constexpr float kAmp[7] = {1.f, 0.7f, 0.9f, 0.6f, 0.85f, 0.55f, 0.7f};
    for (int i = 0; i < 7; ++i)
        mixAtSeconds(b, woodKnock(rng.uniform(0.9f, 1.15f), kAmp[i], 910u + uint32_t(i)), kAt[i]);
    // Loose contents shifting inside.
    for (int i = 0; i < 40; ++i) {
        Buffer bit = whiteNoise(0.003, 950u + uint32_t(i), rng.uniform(0.04f, 0.14f));
        highPass(bit, 3000.f);
        applyExpDecay(bit, 0.0008f, 0.0002f);
        mixAtSeconds(b, bit, rng.uniform(0.f, 0.44f));
    }
    lowPass(b, 7000.f);
    reverb(b, 0.25f, 0.6f, 0.12f, 0.12);
    return b;
}

// A lid creak: a stick-slip buzz through wood resonances.
Buffer creak(double seconds, uint32_t seed) {
    const int n = samplesFor(seconds);
    Buffer raw(static_cast<size_t>(n));
    Osc saw{Wave::Saw};
    Noise rng(seed);
    float jitter = 1.f;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n - 1);
        const double before = saw.phase;
        raw[size_t(i)] = saw.next((95.f + 70.f * t) * jitter);
        if (saw.phase < before) jitter = rng.uniform(0.85f, 1.15f);
    }
    Buffer a = raw, c = raw;
    bandPass(raw, 1100.f, 2.5f);
    bandPass(a, 2300.f, 3.f);
    bandPass(c, 600.f, 2.f);
    mixAt(raw, a, 0, 0.6f);
    mixAt(raw, c, 0, 0.5f);
    applySwell(raw, 0.6f);
    return normalized(raw, 0.55f);
}

Buffer chestOpenNormal() {
    Buffer b = creak(0.5, 1001);
    mixAtSeconds(b, woodKnock(1.1f, 0.6f, 1002), 0.46);
    static constexpr float kArp[4] = {1046.5f, 1318.5f, 1568.f, 2093.f};
    for (int i = 0; i < 4; ++i) mixAtSeconds(b, bell(kArp[i], 0.22f, 0.6, 1.2f), 0.5 + 0.065 * i, 0.45f);
    Noise rng(1003);
    for (int i = 0; i < 12; ++i)
        mixAtSeconds(b, partial(rng.uniform(3000.f, 6000.f), 0.12f, 0.04f, 0.15), rng.uniform(0.6f, 1.15f));
    reverb(b, 0.6f, 0.45f, 0.3f, 0.6);
    return b;
}

// Per note two detuned saws, a sub-octave square under the lowest, all through one filter
// that opens with a brassy blat.
Buffer brass(std::initializer_list<float> hzs, double seconds, float gain) {
    const int n = samplesFor(seconds);
    Buffer b(static_cast<size_t>(n), 0.f);
    constexpr float kDetune = 1.0029f;  // ~5 cents
    for (float hz : hzs) {
        mixAt(b,
              tone({.wave = Wave::Saw, .hzFrom = hz * kDetune, .hzTo = hz * kDetune, .gain = 0.5f}, seconds),
              0);
        mixAt(b,
              tone({.wave = Wave::Saw, .hzFrom = hz / kDetune, .hzTo = hz / kDetune, .gain = 0.5f}, seconds),
              0);
    }
    const float low = *std::min_element(hzs.begin(), hzs.end());
    mixAt(b, tone({.wave = Wave::Square, .hzFrom = 0.5f * low, .hzTo = 0.5f * low, .gain = 0.3f}, seconds),
          0);
    Biquad lp;
    for (int i = 0; i < n; ++i) {
        if ((i & 31) == 0) {
            const float t = float(i) / float(kRate);
            const float open = std::min(1.f, t / 0.04f) * (0.6f + 0.4f * std::exp(-t / 0.3f));
            lp.set(Biquad::Type::LowPass, 600.f + 3000.f * open, 1.f);
        }
        b[size_t(i)] = gain * lp.process(b[size_t(i)]);
    }
    applyAdsr(b, {.attack = 0.02f, .decay = 0.1f, .sustain = 0.75f, .release = 0.08f});
    return b;
}

Buffer chestOpenLegendary() {
    Buffer b;
    // Ta-ta-ta-taaa: G4 C5 E5, then a held C major chord.
    mixAtSeconds(b, brass({392.f}, 0.13, 0.5f), 0.0);
    mixAtSeconds(b, brass({523.25f}, 0.13, 0.5f), 0.12);
    mixAtSeconds(b, brass({659.25f}, 0.13, 0.5f), 0.24);
    Buffer held = brass({523.25f, 659.25f, 783.99f, 1046.5f}, 1.45, 0.3f);
    fadeOut(held, 0.4);
    mixAtSeconds(b, held, 0.36);
    Buffer boom = tone({.wave = Wave::Sine, .hzFrom = 90.f, .hzTo = 55.f, .gain = 0.7f}, 0.6);
    applyExpDecay(boom, 0.25f, 0.003f);
    mixAtSeconds(b, boom, 0.36);
    Buffer cymbal = whiteNoise(1.6, 1101);
    highPass(cymbal, 6000.f);
    onePoleLowPass(cymbal, 12000.f);
    normalize(cymbal, 0.07f);
    applySwell(cymbal, 0.12f);
    mixAtSeconds(b, cymbal, 0.36);
    // Shimmer: glittering pentatonic bells and a trembling high pad.
    static constexpr float kPenta[5] = {1046.5f, 1174.7f, 1318.5f, 1568.f, 1760.f};
    Noise rng(1102);
    for (int i = 0; i < 18; ++i) {
        const float hz = kPenta[int(rng.uniform(0.f, 4.999f))] * (rng.uniform(0.f, 1.f) < 0.5f ? 1.f : 2.f);
        mixAtSeconds(b, bell(hz, 0.12f, 0.3, 1.f), rng.uniform(0.4f, 1.9f), 0.2f);
    }
    Buffer pad = tone(
        {.wave = Wave::Sine, .hzFrom = 2093.f, .hzTo = 2093.f, .vibratoCents = 8.f, .vibratoHz = 6.f}, 1.6);
    mixAt(pad, tone({.wave = Wave::Sine, .hzFrom = 3136.f, .hzTo = 3136.f, .gain = 0.6f}, 1.6), 0);
    for (size_t i = 0; i < pad.size(); i += 32) {  // 7 Hz tremolo, at control rate
        const float g = 0.6f + 0.4f * sinCycles(7.f * float(i) / float(kRate));
        for (size_t j = i; j < std::min(i + 32, pad.size()); ++j) pad[j] *= g;
    }
    applySwell(pad, 0.3f);
    mixAtSeconds(b, pad, 0.4, 0.06f);
    reverb(b, 0.75f, 0.4f, 0.3f, 0.8);
    fadeOut(b, 0.2);
    return b;
}

Buffer chestOpenOwned() {
    auto note = [](float hz, double seconds) {
        Buffer n = tone({.wave = Wave::Triangle, .hzFrom = hz, .hzTo = hz}, seconds);
        mixAt(n, tone({.wave = Wave::Sine, .hzFrom = 0.5f * hz, .hzTo = 0.5f * hz, .gain = 0.3f}, seconds),
              0);
        lowPass(n, 900.f);
        applyAdsr(n, {.attack = 0.01f, .decay = 0.08f, .sustain = 0.5f, .release = 0.1f});
        return n;
    };
    Buffer b;
    mixAtSeconds(b, note(329.63f, 0.2), 0.0);
    mixAtSeconds(b, note(261.63f, 0.3), 0.18, 0.85f);
    Buffer thump = tone({.wave = Wave::Sine, .hzFrom = 150.f, .hzTo = 90.f, .gain = 0.3f}, 0.08);
    applyExpDecay(thump, 0.03f, 0.001f);
    mixAtSeconds(b, thump, 0.0);
    mixAtSeconds(b, thump, 0.18);
    reverb(b, 0.3f, 0.6f, 0.1f, 0.15);
    return b;
}

// ---------------------------------------------------------------------------
// Score ladder

constexpr int kLadderMidi[10] = {72, 74, 76, 77, 79, 81, 83, 84, 86, 88};  // C5 D5 E5 F5 G5 A5 B5 C6 D6 E6

// A bright pluck: harmonic partials, the higher the shorter, so the attack sparkles and
// the tail is a pure, clearly pitched tone.
Buffer ladderNote(float hz) {
    constexpr double kLen = 0.36;
    static constexpr float kAmp[5] = {1.f, 0.5f, 0.3f, 0.18f, 0.1f};
    static constexpr float kDecay[5] = {0.2f, 0.09f, 0.05f, 0.03f, 0.02f};
    Buffer b(static_cast<size_t>(samplesFor(kLen)), 0.f);
    for (int h = 0; h < 5; ++h) mixAt(b, partial(hz * float(h + 1), kAmp[h], kDecay[h], kLen, 0.002f), 0);
    return b;
}
// Every step of the ladder is finished alike (see `finished`).
// The ladder's note and the drill sound together on a perfect cut, over the music: their
// peaks leave the mixer's limiter idle (see the phone mix test).
constexpr float kLadderPeak = 0.28f;
constexpr double kLadderFade = 0.03;

// The score slot starts on the ladder's first step.
Buffer firstLadderNote() { return ladderNote(midiToHz(float(kLadderMidi[0]))); }

// ---------------------------------------------------------------------------
// Music: a cheerful chiptune loop at 140 BPM in C major, two sections of 16 bars: the tune
// (A), then a variation over other chords with a falling arpeggio and busier hats (B).

constexpr int kStep = 4725;  // one sixteenth at 140 BPM, in samples (exact)
constexpr int kStepsPerBar = 16;
constexpr int kSectionBars = 16;
constexpr int kBars = 2 * kSectionBars;
constexpr int kLoopSamples = kStep * kStepsPerBar * kBars;

struct NoteEvent {
    int step;
    int steps;
    int midi;
};

// Tokens are eighth notes: a note name, "-" to hold the previous note, "." for a rest.
std::vector<NoteEvent> parseMelody(const char* text) {
    std::vector<NoteEvent> out;
    int step = 0;
    bool open = false;
    char token[8];
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '|') ++p;
        if (!*p) break;
        int len = 0;
        while (p[len] && p[len] != ' ' && p[len] != '|') ++len;
        const int copy = std::min(len, 7);
        std::memcpy(token, p, size_t(copy));
        token[copy] = '\0';
        p += len;
        if (std::strcmp(token, "-") == 0) {
            if (open) out.back().steps += 2;
        } else if (std::strcmp(token, ".") == 0) {
            open = false;
        } else {
            const int midi = noteMidi(token);
            open = midi >= 0;
            if (open) out.push_back({step, 2, midi});
        }
        step += 2;
    }
    return out;
}

constexpr const char* kMelody =
    "C5 E5 G5 E5 C6 - G5 - | B4 D5 G5 D5 B5 - G5 - | A4 C5 E5 C5 A5 - E5 - | F5 G5 A5 G5 F5 E5 D5 - |"
    "C5 E5 G5 E5 C6 - G5 - | D6 - B5 - G5 - B5 D6 | C6 - A5 - F5 - A5 C6 | B5 A5 G5 F5 D5 - . . |"
    "A5 - A5 G5 F5 - A5 - | G5 - G5 F5 D5 - G5 - | E5 G5 B5 G5 E5 G5 B5 - | A5 - - G5 A5 - C6 - |"
    "C6 - A5 - F5 - A5 - | B5 - G5 - D5 - G5 B5 | C6 - - - G5 E5 G5 - | D5 - - - B4 - D5 - |"
    // B
    "E5 - G5 - C6 - B5 A5 | G5 - E5 - D5 - E5 G5 | A5 - G5 - F5 - E5 D5 | E5 - - - C5 - . . |"
    "F5 - A5 - C6 - A5 F5 | G5 - B5 - D6 - B5 G5 | E5 G5 C6 G5 E5 G5 C6 E6 | D6 - - - B5 - G5 - |"
    "C6 B5 A5 G5 F5 E5 D5 C5 | D5 E5 F5 G5 A5 B5 C6 D6 | E6 - C6 - G5 - E5 - | F5 - A5 - G5 - B5 - |"
    "C6 - G5 - E5 - G5 - | A5 - F5 - D5 - F5 - | G5 - E5 - C5 - E5 G5 | C6 - - - - - . . |";

struct Chord {
    int root;  // MIDI, bass register
    bool minor;
};
constexpr Chord kChords[kBars] = {{48, false},
                                  {43, false},
                                  {45, true},
                                  {41, false},
                                  {48, false},
                                  {43, false},
                                  {41, false},
                                  {43, false},
                                  {41, false},
                                  {43, false},
                                  {40, true},
                                  {45, true},
                                  {41, false},
                                  {43, false},
                                  {48, false},
                                  {43, false},
                                  // B
                                  {41, false},
                                  {48, false},
                                  {50, true},
                                  {48, false},
                                  {41, false},
                                  {43, false},
                                  {48, false},
                                  {43, false},
                                  {45, true},
                                  {43, false},
                                  {48, false},
                                  {41, false},
                                  {45, true},
                                  {41, false},
                                  {43, false},
                                  {48, false}};

Buffer chipNote(Wave w, float pulseWidth, int midi, int samples, const Adsr& env, float vibratoCents) {
    const float hz = midiToHz(float(midi));
    Buffer b = tone({.wave = w,
                     .hzFrom = hz,
                     .hzTo = hz,
                     .pulseWidth = pulseWidth,
                     .pwmDepth = w == Wave::Square ? 0.08f : 0.f,
                     .pwmHz = 3.f,
                     .vibratoCents = vibratoCents,
                     .vibratoHz = 5.5f},
                    double(samples) / kRate);
    applyAdsr(b, env);
    return b;
}

// The tune repeats itself a lot: every distinct note is rendered once and reused.
class NoteCache {
public:
    NoteCache(Wave w, float pulseWidth, Adsr env, float lowPassHz = 0)
        : wave_(w), pulseWidth_(pulseWidth), env_(env), lowPassHz_(lowPassHz) {}
    const Buffer& get(int midi, int samples, float vibratoCents) {
        for (const Entry& e : entries_)
            if (e.midi == midi && e.samples == samples && e.vibratoCents == vibratoCents) return e.buffer;
        Buffer b = chipNote(wave_, pulseWidth_, midi, samples, env_, vibratoCents);
        if (lowPassHz_ > 0) onePoleLowPass(b, lowPassHz_);
        entries_.push_back({midi, samples, vibratoCents, std::move(b)});
        return entries_.back().buffer;
    }

private:
    struct Entry {
        int midi, samples;
        float vibratoCents;
        Buffer buffer;
    };
    Wave wave_;
    float pulseWidth_;
    Adsr env_;
    float lowPassHz_;
    std::vector<Entry> entries_;
};

Buffer musicLoop() {
    const int tail = samplesFor(2.5);
    Buffer master(size_t(kLoopSamples + tail), 0.f);

    // The lead goes in first, alone, so the echo touches nothing else.
    NoteCache leadNotes(Wave::Square, 0.25f,
                        {.attack = 0.004f, .decay = 0.08f, .sustain = 0.55f, .release = 0.05f}, 6000.f);
    for (const NoteEvent& e : parseMelody(kMelody))
        mixAt(master, leadNotes.get(e.midi, e.steps * kStep - kStep / 4, e.steps > 2 ? 12.f : 0.f),
              e.step * kStep, 0.5f);
    echo(master, 3.0 * kStep / kRate, 0.3f, 0.25f, 0.0);

    Buffer kick = tone({.wave = Wave::Sine, .hzFrom = 160.f, .hzTo = 50.f}, 0.16);
    applyExpDecay(kick, 0.07f, 0.0015f);
    onePoleHighPass(kick, 30.f);
    Buffer snare = whiteNoise(0.15, 1201);
    bandPass(snare, 1800.f, 0.8f);
    normalize(snare, 0.8f);
    Buffer snareTone = tone({.wave = Wave::Triangle, .hzFrom = 190.f, .hzTo = 170.f, .gain = 0.5f}, 0.15);
    applyExpDecay(snareTone, 0.03f, 0.001f);
    applyExpDecay(snare, 0.05f, 0.001f);
    mixAt(snare, snareTone, 0);
    Buffer hat = whiteNoise(0.05, 1202);
    highPass(hat, 7000.f);
    normalize(hat, 1.f);
    applyExpDecay(hat, 0.012f, 0.0005f);

    NoteCache bassNotes(Wave::Triangle, 0.5f,
                        {.attack = 0.003f, .decay = 0.06f, .sustain = 0.7f, .release = 0.03f});
    NoteCache arpNotes(Wave::Square, 0.125f,
                       {.attack = 0.002f, .decay = 0.04f, .sustain = 0.3f, .release = 0.02f}, 3500.f);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord c = kChords[bar];
        const int barStart = bar * kStepsPerBar * kStep;
        // Octave-jumping bass in eighths.
        static constexpr int kBassLine[8] = {0, 12, 0, 12, 0, 12, 7, 12};
        for (int i = 0; i < 8; ++i)
            mixAt(master, bassNotes.get(c.root + kBassLine[i], 2 * kStep - kStep / 2, 0.f),
                  barStart + i * 2 * kStep, 0.5f);
        // Sixteenth arpeggio from the A section's fifth bar on, rising in A and falling in B.
        const bool sectionB = bar >= kSectionBars;
        if (bar >= 4) {
            const int tones[4] = {c.root + 12, c.root + 12 + (c.minor ? 3 : 4), c.root + 19, c.root + 24};
            for (int i = 0; i < kStepsPerBar; ++i)
                mixAt(master, arpNotes.get(tones[sectionB ? 3 - i % 4 : i % 4], kStep - kStep / 8, 0.f),
                      barStart + i * kStep, 0.13f);
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, off-beat hats (every eighth in B), a fill
        // into each section.
        mixAt(master, kick, barStart, 0.55f);
        mixAt(master, kick, barStart + 8 * kStep, 0.55f);
        if (bar % 2 == 1) mixAt(master, kick, barStart + 10 * kStep, 0.4f);
        for (int s = sectionB ? 0 : 2; s < 16; s += sectionB ? 2 : 4)
            mixAt(master, hat, barStart + s * kStep, s % 4 == 2 ? 0.1f : 0.06f);
        mixAt(master, snare, barStart + 4 * kStep, 0.3f);
        if (bar % kSectionBars == kSectionBars - 1) {
            for (int s = 12; s < 16; ++s)
                mixAt(master, snare, barStart + s * kStep, 0.18f + 0.04f * float(s - 12));
        } else {
            mixAt(master, snare, barStart + 12 * kStep, 0.3f);
        }
    }
    // Everything that rings past the end plays over the beginning, so the loop is seamless.
    wrapIntoLoop(master, kLoopSamples);
    // Glue: a gentle saturation of the whole mix tames the drum peaks, so the music plays
    // louder under the same peak (and leaves room for the effects before the limiter).
    normalize(master, 1.f);
    saturate(master, 2.2f);
    return master;
}

// ---------------------------------------------------------------------------
// Streaks

// Rows double: a quick rising pair of bright bells over a short whoosh, a fifth apart.
Buffer doubleChime() {
    constexpr double kLen = 0.8;
    Buffer b(size_t(samplesFor(kLen)), 0.f);
    Buffer whoosh = whiteNoise(0.25, 1801, 0.5f);
    bandPass(whoosh, 2400.f, 0.7f);
    applyAdsr(whoosh, {.attack = 0.12f, .decay = 0.05f, .sustain = 0.6f, .release = 0.08f});
    mixAt(b, whoosh, 0, 0.35f);
    mixAtSeconds(b, bell(midiToHz(79.f), 0.22f, 0.6, 2.f), 0.0);   // G5
    mixAtSeconds(b, bell(midiToHz(86.f), 0.28f, 0.6, 2.f), 0.09);  // D6
    mixAtSeconds(b, bell(midiToHz(91.f), 0.3f, 0.6, 1.6f), 0.18);  // G6
    reverb(b, 0.35f, 0.4f, 0.2f, 0.25);
    return b;
}

// ---------------------------------------------------------------------------
// The slots

// How a slot's clip is made: the synthesis, then `finished` with the slot's volume (the
// loudest sample of its clip, 0..1) and fade. The music's audio source also plays at the
// scene's sound.musicVolume; every other source plays its clip as it is.
// The drills' peak, low enough for the ladder's note and the music on top (kLadderPeak).
constexpr float kDrillPeak = 0.28f;

// When a slot is first heard: from the start (the title plays it, or the run a tap away
// does, whichever drill the hero wears), so that it is made before the first frame; or
// later (in the chests' panels), made by the job pool.
enum class Heard { fromTheStart, later };

struct SlotClip {
    Sound slot;
    Buffer (*make)();
    float volume;
    double fadeSeconds;  // 0 for the music, whose end joins its start
    Heard heard;
};

constexpr SlotClip kSlotClips[] = {
    {Sound::metal, metalClang, 0.7f, 0.05, Heard::fromTheStart},
    {Sound::score, firstLadderNote, kLadderPeak, kLadderFade, Heard::fromTheStart},
    {Sound::money, coinsJingle, 0.7f, 0.01, Heard::fromTheStart},
    {Sound::fall, landingCrash, 0.78f, 0.08, Heard::fromTheStart},
    {Sound::click, softClick, 0.5f, 0.005, Heard::fromTheStart},
    {Sound::popUp, bubblePop, 0.6f, 0.03, Heard::fromTheStart},
    {Sound::novaZgrada, constructionRise, 0.7f, 0.01, Heard::fromTheStart},
    {Sound::falling, fallingWhistle, 0.6f, 0.01, Heard::fromTheStart},
    {Sound::music, musicLoop, 0.6f, 0, Heard::fromTheStart},
    {Sound::NormalHit, drillNormal, kDrillPeak, 0.01, Heard::fromTheStart},
    {Sound::TrophyHit, drillTrophy, kDrillPeak, 0.01, Heard::fromTheStart},
    {Sound::ZombieHit, drillZombie, kDrillPeak, 0.01, Heard::fromTheStart},
    {Sound::FlameHit, drillFlame, kDrillPeak, 0.01, Heard::fromTheStart},
    {Sound::Plane, planePass, 0.65f, 0.01, Heard::fromTheStart},
    {Sound::chestBop, boxRattle, 0.7f, 0.03, Heard::later},
    {Sound::ChestOpenNormal, chestOpenNormal, 0.7f, 0.1, Heard::later},
    {Sound::ChestOpenLegendary, chestOpenLegendary, 0.75f, 0.1, Heard::later},
    {Sound::ChestOpenOwned, chestOpenOwned, 0.55f, 0.05, Heard::later},
    {Sound::doubleRows, doubleChime, 0.5f, 0.1, Heard::fromTheStart},
};

static_assert(std::size(kSlotClips) == size_t(kSoundCount), "every sound slot has its clip in kSlotClips");
static_assert(
    [] {
        for (int i = 0; i < kSoundCount; ++i)
            if (int(kSlotClips[i].slot) != i || !kSlotClips[i].make) return false;
        return true;
    }(),
    "kSlotClips lists the slots in the order of their values, each with its maker");
static_assert(
    [] {
        for (const SlotClip& c : kSlotClips)
            if (!(c.volume > 0.f && c.volume <= 1.f) || c.fadeSeconds < 0) return false;
        return true;
    }(),
    "every slot's volume lies in (0, 1] and its fade is not negative");

}  // namespace

void planSoundBank(SoundBank& bank, std::vector<SoundRecipe>& plan) {
    auto add = [&plan](std::string name, std::function<Buffer()> make, float peak, double fadeSeconds,
                       Heard heard) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = std::move(name);
        plan.push_back(
            {clip,
             [make = std::move(make), peak, fadeSeconds] { return finished(make(), peak, fadeSeconds); },
             heard == Heard::fromTheStart});
        return clip;
    };
    // The ladder's notes are heard with the slot that plays them.
    const Heard ladder = kSlotClips[size_t(int(Sound::score))].heard;
    for (int midi : kLadderMidi) {
        char name[16] = "score";
        const int idx = int(bank.scoreLadder.size());
        name[5] = char('0' + idx / 10);
        name[6] = char('0' + idx % 10);
        name[7] = '\0';
        bank.scoreLadder.push_back(add(
            name, [midi] { return ladderNote(midiToHz(float(midi))); }, kLadderPeak, kLadderFade, ladder));
    }
    bank.clips.assign(size_t(kSoundCount), nullptr);
    for (const SlotClip& c : kSlotClips)
        bank.clips[size_t(int(c.slot))] = add(soundName(c.slot), c.make, c.volume, c.fadeSeconds, c.heard);
    bank.music = bank.clips[size_t(int(Sound::music))];
}

SoundBank makeSoundBank() {
    SoundBank bank;
    std::vector<SoundRecipe> plan;
    planSoundBank(bank, plan);
    for (SoundRecipe& r : plan) r.clip->samples = toSamples(r.render());
    return bank;
}
