#pragma once
#include "platform/component.h"
#include "platform/math.h"

// Keeps a sprite filling the camera's view (sky backdrops); tints it deeper as the
// camera climbs.
class CoverCamera : public eng::Behaviour<CoverCamera> {
public:
    eng::Color low = eng::Color::white(), high = eng::Color::white();
    float highAt = 400;  // camera height where the tint reaches `high`
    bool ticks() const override { return true; }
    void update() override;
};
