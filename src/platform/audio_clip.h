#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_source.h"
#include "platform/default_init_allocator.h"

namespace eng {

constexpr int kAudioSampleRate = 44100;

// 16-bit samples; sized without a value, as by resize(n), they are left unset for whatever
// fills them next.
using Samples = std::vector<int16_t, DefaultInitAllocator<int16_t>>;

// A mono clip of 16-bit samples at kAudioSampleRate: 32767 stands for 1.0. A clip made by
// a job elsewhere gets its samples when fetchSamples() is called (the audio source does
// before it plays the clip).
struct AudioClip {
    static constexpr float kFullScale = 32767.f;

    std::string name;
    Samples samples;
    // Where the samples are while `samples` is empty; null for clips that hold their own.
    std::shared_ptr<DataSource<Samples>> source;

    double seconds() const { return double(samples.size()) / kAudioSampleRate; }
    // Makes `samples` hold the clip, from the source if it is elsewhere. Main thread.
    void fetchSamples() const {
        if (source && samples.empty()) source->fetch(const_cast<AudioClip*>(this)->samples);
    }

    // A sample in -1..1 as 16 bits, rounded to the nearest step, halves to even (clamped;
    // NaN gives 0).
    static int16_t toSample(float v) {
        v = v == v ? v : 0.f;
        v = v < -1.f ? -1.f : v;
        v = v > 1.f ? 1.f : v;
        // Adding and taking away 1.5 * 2^23 leaves a float of this size rounded to a whole
        // number, as the default rounding mode does (what lrint does).
        constexpr float kRound = 12582912.f;
        return int16_t(int32_t((v * kFullScale + kRound) - kRound));
    }
    static float toFloat(int16_t s) { return float(s) / kFullScale; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
