/*
 * Turns each request for samples into a call to the mixer, passing its output straight through
 * when the rates match and interpolating between neighbouring mixer samples otherwise.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <cmath>

#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"

namespace eng {

const float* WebAudioPull::pull(int frames, double rate) {
    if (frames <= 0) return nullptr;
    out_.resize(size_t(frames));
    if (!(rate > 0) || std::fabs(rate - kAudioSampleRate) < 0.5) {
        AudioMixer::instance().mix(out_.data(), frames);
        return out_.data();
    }
    // At twice the mixer's rate step is 0.5: from frac_ 0.5, four frames need floor(2.5) = 2 mixer
    // samples and leave frac_ at 0.5 again.
    const double step = double(kAudioSampleRate) / rate;
    // Every whole step taken moves on by one mixer sample.
    const size_t need = size_t(std::floor(frac_ + step * double(frames)));
    mixed_.resize(need);
    if (need > 0) AudioMixer::instance().mix(mixed_.data(), int(need));
    size_t next = 0;
    for (int k = 0; k < frames; ++k) {
        out_[size_t(k)] = a_ + (b_ - a_) * float(frac_);
        frac_ += step;
        while (frac_ >= 1.0) {
            frac_ -= 1.0;
            a_ = b_;
            // Repeated adding can round differently from the product behind need; the last sample
            // is then held instead of reading past mixed_.
            b_ = next < need ? mixed_[next++] : b_;
        }
    }
    return out_.data();
}

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE const float* tovik_web_audio_pull(int frames, double rate) {
    static eng::WebAudioPull pull;
    return pull.pull(frames, rate);
}
