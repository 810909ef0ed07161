#pragma once
// A small kick of the camera on a cut that is not perfect: a quick jolt down and sideways that
// dies away in a fifth of a second. It shakes the view (Camera::shake), never the camera's
// position, so the rise, the fall and the city view see the camera where they left it.
#include "platform/component.h"
#include "platform/math.h"

class CameraKick : public eng::Behaviour<CameraKick> {
public:
    static constexpr float kSeconds = 0.2f;
    float strength = 0.09f;  // world units of the first jolt
    bool ticks() const override { return true; }
    void update() override;
    eng::Vec2 offset() const;

private:
    int seenCuts_ = 0;
    float age_ = kSeconds;
};
