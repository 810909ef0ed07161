#pragma once
// The widening of a perfect streak shown as the beam's ends sliding out: the newest beam is
// drawn at its old width and grows to its new one in a quarter of a second.
#include "platform/component.h"

class BeamSlide : public eng::Behaviour<BeamSlide> {
public:
    static constexpr float kSeconds = 0.25f;
    bool ticks() const override { return true; }
    void update() override;
    bool sliding() const { return age_ < kSeconds && row_; }

private:
    void apply(float t);
    int seenCuts_ = 0;
    float lastLeft_ = 0, lastRight_ = 0;
    float fromLeft_ = 0, fromRight_ = 0, toLeft_ = 0, toRight_ = 0;
    eng::GameObject* row_ = nullptr;
    float age_ = kSeconds;
};
