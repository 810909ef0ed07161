// Pause and resume: the "Paused" overlay when the app comes back during a run, its tap and
// the 3-2-1 before the hero walks on. While the app is away nothing of the game runs at all
// (platform/app_pause.h); this is what the player finds on coming back.
#include "audio/sound_maker.h"
#include "platform/app_pause.h"
#include "platform/time.h"
#include "run/player_manager.h"
#include "ui/modal_stack.h"

bool PlayerManager::runUnderWay() const {
    return started && !built && !cityPanelShown() && !ModalStack::runHeld();
}

bool PlayerManager::paused() const {
    return eng::AppPause::away() || (isShown(pausePanel) && resumeTimeLeft <= 0);
}

void PlayerManager::pauseStep() {
    const int absences = eng::AppPause::absences();
    if (absences != absencesSeen) {
        absencesSeen = absences;
        // Away again during the 3-2-1: the overlay waits for a new tap.
        if (isShown(pausePanel) || runUnderWay()) {
            resumeTimeLeft = 0;
            setShown(pausePanel, true);
        }
    }
    if (resumeTimeLeft <= 0) return;
    resumeTimeLeft -= eng::Time::deltaTime();
    if (resumeTimeLeft > 0) return;
    resumeTimeLeft = 0;
    setShown(pausePanel, false);
}

void PlayerManager::resumeGame() {
    // Taps during the 3-2-1 change nothing.
    if (!isShown(pausePanel) || resumeTimeLeft > 0) return;
    SoundMaker::play(Sound::click);
    resumeTimeLeft = resumeSeconds;
    if (resumeTimeLeft <= 0) setShown(pausePanel, false);
}
