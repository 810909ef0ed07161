/*
 * Looks for a new cut by comparing the shared cut count with the last one seen. A perfect cut
 * rewrites the text from the streak and restarts the pop timer; the size is then the streak's
 * growth times the pop.
 */
#include "effects/perfect_pop.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "run/last_cut.h"
#include "run/perfect_streak.h"

std::string PerfectPop::textFor(int strike) {
    return strike <= 1 ? "Perfect!" : "Perfect x" + std::to_string(strike);
}

// A streak of 3 gives 1.1; 6 or more stays at 1.25, and 0 counts like 1.
float PerfectPop::growthFor(int strike) { return 1 + 0.05f * float(std::clamp(strike - 1, 0, 5)); }

void PerfectPop::update() {
    auto* text = gameObject()->getComponent<eng::Text>();
    if (!text) return;
    if (lastCut().cutCount != seenCuts_) {
        // Stored for imperfect cuts too, so each cut is handled once.
        seenCuts_ = lastCut().cutCount;
        if (lastCut().lastCutPerfect) {
            text->setText(textFor(perfectStreak().strike));
            // Cancelled by the increment below, which makes the pop start at exactly 60%.
            age_ = -eng::Time::deltaTime();  // the cut's frame shows its first moment
        }
    }
    float pop = 1;
    if (age_ < kPopSeconds) {
        age_ += eng::Time::deltaTime();
        const float t = std::min(age_ / kPopSeconds, 1.f);
        // From 60% to a 25% overshoot and back to full size.
        pop = t < 0.35f ? 0.6f + (1.25f - 0.6f) * (t / 0.35f) : 1.25f - 0.25f * ((t - 0.35f) / 0.65f);
    }
    scale_ = growthFor(perfectStreak().strike) * pop;
    text->fontSize = baseFontSize * scale_;
    transform().setLocalScale({scale_, scale_, 1});
}
