#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

constexpr int kAudioSampleRate = 44100;

// A mono clip of float samples in -1..1 at kAudioSampleRate.
struct AudioClip {
    std::string name;
    std::vector<float> samples;
    double seconds() const { return double(samples.size()) / kAudioSampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
