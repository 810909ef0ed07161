#include "effects/cut_haptics.h"

#include "audio/sound_maker.h"
#include "platform/haptics.h"
#include "platform/key_value_store.h"
#include "run/player_manager.h"
#include "saved/keys.h"

CutHaptics* CutHaptics::instance = nullptr;

void CutHaptics::awake() { instance = this; }

void CutHaptics::onDestroy() {
    if (instance == this) instance = nullptr;
}

void CutHaptics::start() { showSwitch(); }

bool CutHaptics::muted() const { return eng::store().getInt(keys::muteHaptics) == 1; }

void CutHaptics::showSwitch() {
    if (switchImage) switchImage->sprite = muted() ? offSprite : onSprite;
}

void CutHaptics::muteHaptics() {
    SoundMaker::play(Sound::click);
    auto& st = eng::store();
    st.setInt(keys::muteHaptics, muted() ? 0 : 1);
    showSwitch();
}

void CutHaptics::update() {
    const PlayerManager* pm = PlayerManager::instance;
    if (!pm) return;
    // What happened before this component's first frame is not felt.
    if (seenCuts_ < 0) seenCuts_ = pm->cutCount;
    const bool cut = pm->cutCount != seenCuts_;
    const bool fell = pm->isFalling && !wasFalling_;
    seenCuts_ = pm->cutCount;
    wasFalling_ = pm->isFalling;
    if ((!cut && !fell) || muted()) return;
    if (fell)
        eng::vibrate(kFallPulse);
    else if (cut)
        eng::vibrate(pm->lastCutPerfect ? kPerfectPulse : kCutPulse);
}
