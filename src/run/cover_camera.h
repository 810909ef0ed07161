#pragma once
#include "platform/component.h"
#include "platform/math.h"

#include <vector>

// Keeps a sprite filling the camera's view (sky backdrops); tints it deeper as the
// camera climbs: from `low` to `high`, or along `stops` when there are any.
class CoverCamera : public eng::Behaviour<CoverCamera> {
public:
    struct Stop {
        float y;          // camera height
        eng::Color tint;  // the tint there; between stops it blends
    };
    eng::Color low = eng::Color::white(), high = eng::Color::white();
    float highAt = 400;  // camera height where the tint reaches `high`
    std::vector<Stop> stops;  // rising heights; the first and last hold below and above
    /// The tint at camera height y.
    eng::Color tintAt(float y) const;
    bool ticks() const override { return true; }
    void update() override;
};
