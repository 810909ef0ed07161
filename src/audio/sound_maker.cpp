// Playing the sound slots, the rising score ladder of perfect cuts, and the three stored
// switches (music, effects, click).
#include "audio/sound_maker.h"

#include "audio/sound.h"
#include "platform/expect.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "saved/keys.h"

// Plays sounds by slot and records the requests, up to a limit, in one process-wide list that
// takePlayed hands over as names and empties. awake publishes the component as instance, to which
// the static play and stop forward. The three mute methods flip a stored value, then bring the
// sources and the switch image in line with it; start applies the stored values again.
// IncrementSound and resetSound only choose the score slot's clip, so sounding it takes a separate
// playSound.
SoundMaker* SoundMaker::instance = nullptr;

std::vector<Sound>& SoundMaker::played() {
    // Kept for the process, not the scene: --state reports the sounds of a whole script,
    // reloads included.
    static std::vector<Sound> list;
    return list;
}

void SoundMaker::awake() {
    instance = this;
    // A scene's first load is a new game (or a new engine in a test): a list of its own.
    const eng::Scene* s = gameObject()->scene();
    // Without a scene the list is cleared too; from the second load on it carries over.
    if (!s || s->loadCount() <= 1) played().clear();
}
void SoundMaker::onDestroy() {
    // Clears the pointer only if it is still this one, so a successor that has already run awake
    // stays registered.
    if (instance == this) instance = nullptr;
}

// Null means either a slot outside audioSources or an empty entry, so callers test the result.
eng::AudioSource* SoundMaker::source(Sound s) const {
    const int slot = int(s);
    if (!TOVIK_EXPECT_INDEX(slot, audioSources.size(), "sound slot")) return nullptr;
    return audioSources[size_t(slot)];
}

void SoundMaker::playClickSound() { playSound(Sound::click); }
void SoundMaker::playMoneySound() { playSound(Sound::money); }

void SoundMaker::play(Sound sound) {
    if (instance) instance->playSound(sound);
}

void SoundMaker::stop(Sound sound) {
    if (instance) instance->stopSound(sound);
}

void SoundMaker::playSound(Sound sound) {
    std::vector<Sound>& list = played();
    if (list.capacity() < kPlayedKept) list.reserve(kPlayedKept);
    // Recorded before the source is looked up, so the list also holds muted slots and slots
    // without a source. Once full, it drops new entries while the sounds still play.
    if (list.size() < kPlayedKept) list.push_back(sound);
    if (auto* src = source(sound)) src->play();
}

void SoundMaker::stopSound(Sound sound) {
    if (auto* src = source(sound)) src->stop();
}

// Sets the clip for the current step, then advances, holding at the last: with three clips,
// successive calls after a reset choose 0, 1, 2, 2.
void SoundMaker::IncrementSound() {
    if (scoreSounds.empty()) return;
    if (strike < 0 || strike >= int(scoreSounds.size())) strike = 0;
    if (auto* src = source(Sound::score)) src->clip = scoreSounds[size_t(strike)];
    if (strike < int(scoreSounds.size()) - 1) ++strike;
}

void SoundMaker::resetSound() {
    strike = 0;
    if (!scoreSounds.empty())
        if (auto* src = source(Sound::score)) src->clip = scoreSounds[0];
}

void SoundMaker::setSwitchImage(int index, bool off) {
    eng::Image* img = buttonRenderer[size_t(index)];
    if (img) img->sprite = off ? offSprite : onSprite;
}

void SoundMaker::muteEffectSources(bool mute) {
    for (size_t i = 0; i < audioSources.size(); ++i) {
        // Click and music have their own switches, so the effects switch must leave their mute
        // state alone.
        if (int(i) == int(Sound::click) || int(i) == int(Sound::music)) continue;
        if (audioSources[i]) audioSources[i]->setMute(mute);
    }
}

namespace {
// value <- (value + 1) remainder 2, the remainder taking the dividend's sign.
int toggled(int value) { return int((int64_t(value) + 1) % 2); }
}  // namespace

void SoundMaker::muteMusic() {
    playSound(Sound::click);
    auto& st = eng::store();
    // A stored 0 becomes 1 and 1 becomes 0; only exactly 1 counts as muted.
    st.setInt(keys::muteMusic, toggled(st.getInt(keys::muteMusic)));
    auto* music = source(Sound::music);
    if (music) music->setMute(st.getInt(keys::muteMusic) == 1);
    // The image follows the source's actual state, or the stored value when there is no source.
    setSwitchImage(0, music ? music->mute() : st.getInt(keys::muteMusic) == 1);
}

void SoundMaker::muteAllSoundEffects() {
    playSound(Sound::click);
    auto& st = eng::store();
    st.setInt(keys::muteEffects, toggled(st.getInt(keys::muteEffects)));
    bool muted = st.getInt(keys::muteEffects) == 1;
    setSwitchImage(1, muted);
    muteEffectSources(muted);
}

void SoundMaker::muteClickSound() {
    eng::logLine("clickMuted");
    playSound(Sound::click);
    auto& st = eng::store();
    st.setInt(keys::muteClick, toggled(st.getInt(keys::muteClick)));
    auto* click = source(Sound::click);
    if (click) click->setMute(st.getInt(keys::muteClick) == 1);
    setSwitchImage(2, click ? click->mute() : st.getInt(keys::muteClick) == 1);
}

void SoundMaker::start() {
    auto& st = eng::store();
    // Only muted switches are acted on; otherwise sources and images stay as they were set up.
    if (st.getInt(keys::muteMusic) == 1) {
        if (auto* music = source(Sound::music)) music->setMute(true);
        setSwitchImage(0, true);
    }
    if (st.getInt(keys::muteClick) == 1) {
        if (auto* click = source(Sound::click)) click->setMute(true);
        setSwitchImage(2, true);
    }
    if (st.getInt(keys::muteEffects) == 1) {
        setSwitchImage(1, true);
        muteEffectSources(true);
    }
}

std::vector<std::string> SoundMaker::takePlayed() {
    std::vector<std::string> out;
    std::vector<Sound>& list = played();
    out.reserve(list.size());
    for (Sound s : list) out.push_back(soundName(s));
    // Emptying keeps the list's capacity, so playSound need not reserve again.
    list.clear();
    return out;
}
