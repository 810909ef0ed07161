#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/audio_clip.h"

namespace eng {

// The software mixer that every audio backend pulls from: the game starts and stops
// voices on the main thread, the backend's device callback calls mix() on its own
// thread. Clips hold 16-bit samples; the output is mono float at kAudioSampleRate.
//
// mix() holds the voice lock only to copy the voice list and, afterwards, to store the
// play positions back; it does no allocation. A voice stopped or started while a buffer
// is being mixed takes effect from the next buffer.
//
// The whole output passes through one master gain that can fade (the app going to the
// background fades the sound out, coming back fades it in). It scales the finished output,
// whatever the voices' samples are made of. Once it has faded to 0 the mixer stops: it
// writes silence and the voices keep their places until it fades in again.
class AudioMixer {
public:
    // Voices beyond this steal the oldest one-shot voice (the oldest voice if all loop).
    static constexpr int kMaxVoices = 64;
    // The sum passes unchanged up to this level and is bent smoothly towards 1 above it.
    static constexpr float kLimiterKnee = 0.75f;

    // The mixer the backends play.
    static AudioMixer& instance();

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts the clip from its first sample (fetching its samples first if it has a source). Returns the new
    // voice's id; ids are never reused. Returns 0 (no voice) for a missing or empty clip. Volume is clamped
    // to 0..1.
    int play(AudioClipPtr clip, bool loop, float volume);
    void stop(int voice);
    void setVolume(int voice, float volume);
    // False once the voice was stopped or, unless it loops, its clip has played out.
    bool isPlaying(int voice);
    void stopAll();
    // Writes `frames` samples into out (overwriting it): every active voice summed,
    // then passed through softLimit. Advances the voices.
    void mix(float* out, int frames);
    int activeVoices();

    // Moves the master gain towards `target` (clamped to 0..1) over `seconds` of output for
    // the whole range (at once for 0 seconds); a later call takes over from where the gain is.
    void fadeTo(float target, float seconds);
    // The master gain now, and where it is heading.
    float masterGain();
    float masterTarget();
    // Gain 1 at once, no fade under way (a new engine starts loud).
    void resetMaster();

    // Identity up to kLimiterKnee, then a tanh curve that never reaches +-1; NaN gives 0.
    static float softLimit(float x);

private:
    struct Voice {
        int id = 0;
        AudioClipPtr clip;
        size_t pos = 0;
        bool loop = false;
        float volume = 1;
    };

    // Clips of voices that ended inside mix() wait here so that the audio thread never
    // frees a clip; the main thread drops them on its next call.
    void retire(AudioClipPtr&& clip);
    void releaseRetired();

    std::mutex mutex_;  // guards voices_, retired_, nextId_ and the master gain's fields
    std::vector<Voice> voices_;
    std::vector<AudioClipPtr> retired_;
    int nextId_ = 1;
    float gain_ = 1;        // master gain now; written by mix() (and resetMaster)
    float gainTarget_ = 1;  // where fadeTo sends it
    float gainStep_ = 1;    // gain change per output sample while it moves
    int gainSerial_ = 0;    // counts resetMaster calls, so a mix under way does not undo one

    std::mutex mixMutex_;  // one mix() at a time; owns scratch_
    std::vector<Voice> scratch_;
};

}  // namespace eng
