// The "Paused" overlay: a dialog in the game's look over the run when the app comes back to
// the front. Its card says so and how to go on; the whole screen takes the tap, which counts
// 3-2-1 down in big numbers before the run goes on (run/run_pause.cpp).
#include "content/build_pause.h"

#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "effects/resume_countdown.h"
#include "platform/app_pause.h"
#include "platform/font.h"
#include "run/run_pause.h"

namespace content {

namespace {
constexpr float kResumeSeconds = 1.8f;  // the 3-2-1: 0.6 s a number
constexpr float kNumberSize = 300;
}  // namespace

void buildPausePanel(eng::GameObject* canvas, const GameAssets& a) {
    const art::UiArt& ui = a.ui;
    Dialog d = dialog(canvas, "pausePanel", ui, {820, 640}, "Paused", {"resumeGame"});
    inkText(d.box, "pauseText", at({0.5f, 0.64f}, {0, 0}, {700, 150}), "Tap anywhere to go on", 56);
    // The look of a play button; the tap is the whole screen's.
    auto* play = uiImage(d.box, "pausePlay", at({0.5f, 0.27f}, {0, 0}, {190, 190}),
                         whole(ui.roundButtons[art::UiArt::kGreen]));
    icon(play->gameObject(), "pausePlayIcon", at({0.5f, 0.5f}, {6, 4}, {110, 110}), ui.icons.play);
    d.finish();

    // Above the hero, who stands near the middle of the screen: he is what the eye follows.
    eng::Text* number =
        label(d.root, "resumeNumber", at({0.5f, 0.68f}, {0, 0}, {700, 500}), "3", kNumberSize);
    number->face = eng::displayFont();
    number->outlineWidth = 12;
    number->gameObject()->setActive(false);
    // Over the card, so that a tap on it resumes too.
    uiButton(d.root, "pauseTapTarget", fill(), nullptr, "resumeGame");

    auto* countdown = d.root->addComponent<ResumeCountdown>();
    countdown->card = d.box;
    countdown->number = number;
    countdown->baseFontSize = kNumberSize;
    d.root->setActive(false);

    runPause().pausePanel = d.root;
    runPause().resumeSeconds = kResumeSeconds;
    // Absences before this scene are none of its business (this also joins the app's pause
    // to the engine's frames).
    runPause().absencesSeen = eng::AppPause::absences();
}

}  // namespace content
