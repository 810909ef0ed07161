#pragma once
#include "platform/component.h"
#include "platform/math.h"

namespace content {

// Keeps a sprite filling the camera's view (sky backdrops); tints it deeper as the
// camera climbs.
class CoverCamera : public eng::Behaviour<CoverCamera> {
public:
    eng::Color low = eng::Color::white(), high = eng::Color::white();
    float highAt = 400;  // camera height where the tint reaches `high`
    bool ticks() const override { return true; }
    void update() override;
};

// A ruler strip beside the tower whose ticks scroll with the camera's height.
class MeterScroll : public eng::Behaviour<MeterScroll> {
public:
    float period = 10.24f;  // world units between repeats of the tick texture
    bool ticks() const override { return true; }
    void update() override;
};

}  // namespace content
