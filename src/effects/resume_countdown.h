#pragma once
// On the "Paused" overlay: its card while it waits for the tap, then the 3-2-1, one big
// number a step, each popping in and shrinking away.
#include "platform/component.h"
#include "platform/ui.h"

class ResumeCountdown : public eng::Behaviour<ResumeCountdown> {
public:
    static constexpr int kSteps = 3;
    eng::GameObject* card = nullptr;  // "Paused" and how to go on, shown while the overlay waits (scene)
    eng::Text* number = nullptr;      // the 3, 2 or 1 (scene)
    float baseFontSize = 300;         // the number's size at rest (scene)

    /// The number shown with `left` of `total` seconds to go: 3, 2, 1 (0 once over).
    static int stepFor(float left, float total);

    bool ticks() const override { return true; }
    void onEnable() override { update(); }
    void update() override;
};
