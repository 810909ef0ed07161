/*
 * Reads the shared pause timer and shows either the card, at step 0, or the number, sized and
 * faded by its progress through the current step.
 */
#include "effects/resume_countdown.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "run/run_pause.h"

int ResumeCountdown::stepFor(float left, float total) {
    // Written as negated comparisons so that NaN also gives 0.
    if (!(left > 0) || !(total > 0)) return 0;
    // With 2.1 of 3 seconds left this gives 3, with 2.0 it gives 2.
    return std::clamp(int(std::ceil(left / total * kSteps)), 1, kSteps);
}

void ResumeCountdown::update() {
    RunPause& pause = runPause();
    const int step = stepFor(pause.resumeTimeLeft, pause.resumeSeconds);
    if (card && card->activeSelf() != (step == 0)) card->setActive(step == 0);
    if (!number) return;
    if (number->gameObject()->activeSelf() != (step > 0)) number->gameObject()->setActive(step > 0);
    if (step == 0) return;
    number->setText(std::to_string(step));
    // Through each step: in at 140%, settling to full size, then shrinking to 80%.
    const float per = pause.resumeSeconds / kSteps;
    // For a 3-second total with 1.5 left, the step is 2 and t is 0.5.
    const float t = std::clamp(1.f - (pause.resumeTimeLeft - per * float(step - 1)) / per, 0.f, 1.f);
    const float size = t < 0.25f ? 1.4f - 0.4f * (t / 0.25f) : 1.f - 0.2f * ((t - 0.25f) / 0.75f);
    number->fontSize = baseFontSize * size;
    number->color.a = t < 0.8f ? 1.f : 1.f - (t - 0.8f) / 0.2f * 0.6f;
}
