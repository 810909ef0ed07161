#pragma once
#include <vector>

namespace eng {

// Feeds WebAudio from AudioMixer::instance(). The page's audio node (web_runtime.js)
// calls pull() on the main thread whenever it needs samples; at a device rate other than
// the mixer's the samples are resampled linearly.
class WebAudioPull {
public:
    // `frames` samples at `rate` Hz; the buffer stays valid until the next call.
    const float* pull(int frames, double rate);

private:
    std::vector<float> out_, mixed_;
    // The next output sample lies between the mixer samples a_ and b_, frac_ of the way.
    float a_ = 0, b_ = 0;
    double frac_ = 0;
};

}  // namespace eng
