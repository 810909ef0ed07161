#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio_clip.h"

// Every sound of the game, synthesized at start-up.
struct SoundBank {
    // One clip per Sound slot, indexed by the slot's value; clip names are soundName().
    std::vector<eng::AudioClipPtr> clips;
    // The perfect-cut ladder: rising notes of a major scale, lowest first. clips[score] is the first.
    std::vector<eng::AudioClipPtr> scoreLadder;
    // The looping music track (also in clips[music]); its end joins its start seamlessly.
    eng::AudioClipPtr music;
};

// A clip to make later: the clip, named and without samples, and how it is rendered (a
// pure function, the same on every call and on any thread): float samples in -1..1, which
// the clip holds as 16 bits (sfx::toSamples).
struct SoundRecipe {
    std::shared_ptr<eng::AudioClip> clip;
    std::function<std::vector<float>()> render;
    // Heard on the first screen or in the run it starts (a tap away): made before the
    // first frame. The others (the chests') wait for the job pool.
    bool fromTheStart = false;
};

// The bank's clips without samples, with the recipes that make them.
void planSoundBank(SoundBank& bank, std::vector<SoundRecipe>& plan);
// Every clip made now. Deterministic: every call returns the same samples.
SoundBank makeSoundBank();
