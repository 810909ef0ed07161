#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {
float clampVolume(float v) {
    if (!std::isfinite(v)) return 0.f;
    return std::clamp(v, 0.f, 1.f);
}
}  // namespace

AudioMixer& AudioMixer::instance() {
    // One for the process, not engine state: the backend's audio device pulls from it on its
    // own thread from the moment it opens, before any engine and after the last.
    // Never destroyed, so a device callback that runs late during exit still finds it.
    static AudioMixer* m = new AudioMixer;
    return *m;
}

AudioMixer::AudioMixer() {
    voices_.reserve(kMaxVoices);
    scratch_.reserve(kMaxVoices);
    retired_.reserve(2 * kMaxVoices);
}

float AudioMixer::softLimit(float x) {
    if (std::isnan(x)) return 0.f;
    const float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    constexpr float room = 1.f - kLimiterKnee;
    // Slope 1 at the knee, so the bend is not audible as a click.
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), x);
}

// Called with mutex_ held.
void AudioMixer::retire(AudioClipPtr&& clip) {
    if (!clip) return;
    if (retired_.size() < retired_.capacity()) retired_.push_back(std::move(clip));
    // else: the list is full (no main-thread call for a long while); the clip goes here.
}

void AudioMixer::releaseRetired() {
    std::vector<AudioClipPtr> dead;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (retired_.empty()) return;
        dead.reserve(retired_.size());
        for (auto& c : retired_) dead.push_back(std::move(c));
        retired_.clear();  // keeps its capacity
    }
    // The clips are released here, on the caller's thread, outside the lock.
}

int AudioMixer::play(AudioClipPtr clip, bool loop, float volume) {
    releaseRetired();
    if (clip) clip->fetchSamples();  // a clip still being made is waited for
    if (!clip || clip->samples.empty()) return 0;
    AudioClipPtr stolen;
    std::lock_guard<std::mutex> lock(mutex_);
    if (int(voices_.size()) >= kMaxVoices) {
        // voices_ is in start order: steal the oldest one-shot, else the oldest voice.
        auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (victim == voices_.end()) victim = voices_.begin();
        stolen = std::move(victim->clip);
        voices_.erase(victim);
    }
    Voice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    v.loop = loop;
    v.volume = clampVolume(volume);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::stop(int voice) {
    releaseRetired();
    AudioClipPtr dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    dropped = std::move(it->clip);
    voices_.erase(it);
}

void AudioMixer::setVolume(int voice, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = clampVolume(volume);
}

bool AudioMixer::isPlaying(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::stopAll() {
    releaseRetired();
    std::vector<Voice> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.reserve(voices_.size());
        for (Voice& v : voices_) dropped.push_back(std::move(v));
        voices_.clear();  // keeps its capacity
    }
}

int AudioMixer::activeVoices() {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(voices_.size());
}

void AudioMixer::fadeTo(float target, float seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    gainTarget_ = clampVolume(target);
    const float samples = std::isfinite(seconds) && seconds > 0 ? seconds * float(kAudioSampleRate) : 0.f;
    gainStep_ = samples >= 1 ? 1.f / samples : 1.f;
}

float AudioMixer::masterGain() {
    std::lock_guard<std::mutex> lock(mutex_);
    return gain_;
}

float AudioMixer::masterTarget() {
    std::lock_guard<std::mutex> lock(mutex_);
    return gainTarget_;
}

void AudioMixer::resetMaster() {
    std::lock_guard<std::mutex> lock(mutex_);
    gain_ = gainTarget_ = gainStep_ = 1;
    ++gainSerial_;
}

void AudioMixer::mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard<std::mutex> mixLock(mixMutex_);
    std::fill(out, out + frames, 0.f);

    float gain = 1, target = 1, step = 1;
    int serial = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        gain = gain_;
        target = gainTarget_;
        step = gainStep_;
        serial = gainSerial_;
        // Faded out: silence, and every voice waits where it is.
        if (gain <= 0.f && target <= 0.f) return;
        scratch_.assign(voices_.begin(), voices_.end());  // within reserved capacity
    }

    const size_t total = size_t(frames);
    for (Voice& v : scratch_) {
        const Samples& s = v.clip->samples;
        const size_t n = s.size();
        const float gain = v.volume / AudioClip::kFullScale;
        size_t done = 0;
        while (done < total) {
            if (v.pos >= n) {
                if (!v.loop) break;
                v.pos = 0;
            }
            const size_t chunk = std::min(n - v.pos, total - done);
            const int16_t* src = s.data() + v.pos;
            float* dst = out + done;
            for (size_t i = 0; i < chunk; ++i) dst[i] += float(src[i]) * gain;
            v.pos += chunk;
            done += chunk;
        }
        if (v.loop && v.pos >= n) v.pos = 0;
    }

    for (int i = 0; i < frames; ++i) out[i] = softLimit(out[i]);
    // The master gain scales the finished output, one step a sample while it fades.
    if (gain != target) {
        for (int i = 0; i < frames; ++i) {
            gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
            out[i] *= gain;
        }
    } else if (gain != 1.f) {
        for (int i = 0; i < frames; ++i) out[i] *= gain;
    }

    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (serial == gainSerial_) gain_ = gain;
        for (Voice& mixed : scratch_) {
            auto it = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return v.id == mixed.id; });
            if (it == voices_.end()) {
                retire(std::move(mixed.clip));  // stopped while we mixed
            } else if (!mixed.loop && mixed.pos >= mixed.clip->samples.size()) {
                retire(std::move(it->clip));  // played out
                voices_.erase(it);
            } else {
                it->pos = mixed.pos;
            }
        }
    }
    scratch_.clear();  // the remaining copies share clips still held by voices_
}

}  // namespace eng
