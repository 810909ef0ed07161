// Pause and resume: the "Paused" overlay when the app comes back during a run, its tap and
// the 3-2-1 before the hero walks on. While the app is away nothing of the game runs at all
// (platform/app_pause.h); this is what the player finds on coming back.
#include "run/run_pause.h"

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "platform/app_pause.h"
#include "platform/time.h"
#include "run/run_phase.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

bool RunPause::runUnderWay() const {
    return runPhase().started && !runPhase().built && !cityView().cityPanelShown() && !ModalStack::runHeld();
}

bool RunPause::paused() const {
    return eng::AppPause::away() || (isShown(pausePanel) && resumeTimeLeft <= 0);
}

void RunPause::pauseStep() {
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

void RunPause::resumeGame() {
    // Taps during the 3-2-1 change nothing.
    if (!isShown(pausePanel) || resumeTimeLeft > 0) return;
    SoundMaker::play(Sound::click);
    resumeTimeLeft = resumeSeconds;
    if (resumeTimeLeft <= 0) setShown(pausePanel, false);
}
