#pragma once
#include <array>
#include <vector>

#include "audio/sound.h"
#include "platform/audio_clip.h"

// Every sound of the game, synthesized at start-up.
struct SoundBank {
    // One clip per Sound slot, indexed by the slot's value; clip names are soundName().
    std::array<eng::AudioClipPtr, kSoundCount> clips;
    // The perfect-cut ladder: rising notes of a major scale, lowest first. clips[score] is the first.
    std::vector<eng::AudioClipPtr> scoreLadder;
    // The looping music track (also in clips[music]); its end joins its start seamlessly.
    eng::AudioClipPtr music;
};

// Deterministic: every call returns the same samples.
SoundBank makeSoundBank();
