/*
 * Compares the shared cut count and falling flag with the last frame's copies and vibrates when a
 * cut or the start of a fall shows; the mute setting is read from the store each time.
 */
#include "effects/cut_haptics.h"

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "platform/haptics.h"
#include "platform/key_value_store.h"
#include "run/last_cut.h"
#include "run/run_phase.h"
#include "saved/keys.h"

CutHaptics* CutHaptics::instance = nullptr;

void CutHaptics::awake() { instance = this; }

void CutHaptics::onDestroy() {
    // A newer instance that has taken over the pointer keeps it.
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
    // What happened before this component's first frame is not felt.
    if (seenCuts_ < 0) seenCuts_ = lastCut().cutCount;
    const bool cut = lastCut().cutCount != seenCuts_;
    const bool fell = runPhase().isFalling && !wasFalling_;
    // Stored before the mute test, so a cut made while muted is not felt later on unmuting.
    seenCuts_ = lastCut().cutCount;
    wasFalling_ = runPhase().isFalling;
    if ((!cut && !fell) || muted()) return;
    // A fall outranks a cut in the same frame.
    if (fell)
        eng::vibrate(kFallPulse);
    else if (cut)
        eng::vibrate(lastCut().lastCutPerfect ? kPerfectPulse : kCutPulse);
}
