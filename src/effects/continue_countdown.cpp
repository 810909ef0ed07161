/*
 * Each frame turns the offer's remaining time into one share from 0 to 1, which sets both how many
 * pips are lit and their colour.
 */
#include "effects/continue_countdown.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "run/fall_and_game_over.h"

void ContinueCountdown::update() {
    FallAndGameOver& fall = fallAndGameOver();
    if (pips.empty()) return;
    const float share =
        fall.offerSeconds > 0 ? std::clamp(fall.offerTimeLeft / fall.offerSeconds, 0.f, 1.f) : 0.f;
    // Rounding up keeps a pip lit until its slice is spent: a share of 0.41 over 10 pips lights 5.
    lit_ = int(std::ceil(share * float(pips.size())));
    // Green while there is time, through yellow to red at the end.
    const eng::Color green{0.33f, 0.8f, 0.36f, 1}, yellow{1, 0.8f, 0.2f, 1}, red{0.92f, 0.27f, 0.23f, 1};
    const auto mix = [](eng::Color a, eng::Color b, float t) {
        return eng::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    // The two halves meet at yellow: 0.75 is midway to green.
    const eng::Color c = share > 0.5f ? mix(yellow, green, (share - 0.5f) * 2) : mix(red, yellow, share * 2);
    for (size_t i = 0; i < pips.size(); ++i) {
        eng::Color pc = c;
        pc.a = int(i) < lit_ ? 1.f : 0.18f;
        pips[i]->color = pc;
    }
    if (seconds) seconds->setText(std::to_string(int(std::ceil(fall.offerTimeLeft))));
}
