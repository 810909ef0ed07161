#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/ui.h"

enum class Sound : int;  // audio/sound.h: the slots, named where a sound is played

// All sound of the game: one audio source per slot, the rising score ladder and the
// three stored switches.
class SoundMaker : public eng::Behaviour<SoundMaker> {
public:
    static SoundMaker* instance;

    std::vector<eng::AudioSource*> audioSources;  // one source per slot, indexed by Sound (scene)
    std::vector<eng::AudioClipPtr> scoreSounds;   // the score ladder: clips of rising pitch for perfect cuts
    std::array<eng::Image*, 3> buttonRenderer{};  // the switches' images: music, effects, click
    eng::SpritePtr onSprite, offSprite;           // a switch's image when on and when off
    int strike = 0;                               // the ladder step the next perfect cut plays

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
    void playClickSound();
    void playMoneySound();
    void IncrementSound();
    void resetSound();
    void muteMusic();
    void muteAllSoundEffects();
    void muteClickSound();

    // Slots played since the last take, in order, the first kPlayedKept of them (for --state).
    // The list lives through scene reloads (the replay button's) and starts empty with the
    // scene's first load.
    std::vector<std::string> takePlayed();
    static constexpr size_t kPlayedKept = 10000;

private:
    eng::AudioSource* source(Sound s) const;
    void setSwitchImage(int index, bool off);
    void muteEffectSources(bool mute);
    // Its room is taken once, so a long game does not grow it.
    static std::vector<Sound>& played();
};
