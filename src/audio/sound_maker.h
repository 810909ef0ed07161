#pragma once
#include <array>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "platform/audio_source.h"
#include "platform/ui.h"

// All sound of the game: one audio source per slot, the rising score ladder and the
// three stored switches.
class SoundMaker : public eng::Behaviour<SoundMaker> {
public:
    static SoundMaker* instance;

    std::array<eng::AudioSource*, kSoundCount> audioSources{};
    std::vector<eng::AudioClipPtr> scoreSounds;
    std::array<eng::Image*, 3> buttonRenderer{};  // music, effects, click
    eng::SpritePtr onSprite, offSprite;
    int strike = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;
    bool ticks() const override { return true; }

    // Play or stop a slot through the scene's SoundMaker; nothing happens without one
    // (a trimmed-down test scene). Game code calls these, not the instance.
    static void play(Sound sound);
    static void stop(Sound sound);

    void playSound(Sound sound);
    void stopSound(Sound sound);
    void playClickSound() { playSound(Sound::click); }
    void playMoneySound() { playSound(Sound::money); }
    void IncrementSound();
    void resetSound();
    void muteMusic();
    void muteAllSoundEffects();
    void muteClickSound();

    // Slots played since the last take, in order (for --state).
    std::vector<std::string> takePlayed();

private:
    eng::AudioSource* source(Sound s) const;
    void setSwitchImage(int index, bool off);
    void muteEffectSources(bool mute);
    std::vector<std::string> played_;
};
