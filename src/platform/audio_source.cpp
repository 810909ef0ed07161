/*
 * Controls one mixer voice. voice_ keeps its handle, with -1 for none, and the mixer is asked to
 * stop or adjust a voice only when it is not negative.
 */
#include "platform/audio_source.h"

#include "platform/audio_mixer.h"

namespace eng {

void AudioSource::play() {
    auto& mixer = AudioMixer::instance();
    if (voice_ >= 0) mixer.stop(voice_);
    voice_ = -1;
    if (!clip) return;
    voice_ = mixer.play(clip, loop, mute_ ? 0.f : volume);
}

void AudioSource::stop() {
    if (voice_ >= 0) AudioMixer::instance().stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && AudioMixer::instance().isPlaying(voice_); }

void AudioSource::setMute(bool m) {
    mute_ = m;
    if (voice_ >= 0) AudioMixer::instance().setVolume(voice_, mute_ ? 0.f : volume);
}

void AudioSource::onEnable() {
    // autoPlayed_ stays set, so hiding and showing the object again does not restart the clip.
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        play();
    }
}

void AudioSource::onDestroy() { stop(); }

}  // namespace eng
