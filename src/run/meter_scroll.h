#pragma once
#include "platform/component.h"

// A ruler strip beside the tower whose ticks scroll with the camera's height.
class MeterScroll : public eng::Behaviour<MeterScroll> {
public:
    float period = 10.24f;  // world units between repeats of the tick texture
    bool ticks() const override { return true; }
    void update() override;
};
