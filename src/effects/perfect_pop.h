#pragma once
// On the "Perfect!" flash: the text names the streak ("Perfect!", then "Perfect x2", "x3"...),
// grows with it, and pops in with an overshoot on every perfect cut.
#include <string>

#include "platform/component.h"

class PerfectPop : public eng::Behaviour<PerfectPop> {
public:
    static constexpr float kPopSeconds = 0.3f;
    float baseFontSize = 100;  // the text's size for the first perfect cut (scene)
    /// The flash's words for a streak of `strike` perfect cuts.
    static std::string textFor(int strike);
    /// The size factor for a streak: a little bigger each cut up to the sixth.
    static float growthFor(int strike);

    bool ticks() const override { return true; }
    void update() override;
    float scale() const { return scale_; }

private:
    int seenCuts_ = 0;
    float age_ = kPopSeconds;
    float scale_ = 1;
};
