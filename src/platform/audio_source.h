#pragma once
#include "platform/audio_clip.h"
#include "platform/component.h"

namespace eng {

// One clip at a time through the shared mixer. A muted source still plays, silently.
class AudioSource : public Behaviour<AudioSource> {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.f;

    void play();  // from the start; a playing source starts over
    void stop();
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void setMute(bool m);

    void onEnable() override;
    void onDestroy() override;

private:
    int voice_ = -1;
    bool mute_ = false;
    bool autoPlayed_ = false;
};

}  // namespace eng
