#pragma once
// The clouds drift slowly sideways, by the frame time, each at its own pace, and come back in
// on the other side.
#include <vector>

#include "platform/component.h"

class CloudDrift : public eng::Behaviour<CloudDrift> {
public:
    std::vector<eng::GameObject*> clouds;  // (scene)
    float speed = 0.18f;                   // world units per second of the nearest clouds
    float wrapX = 7.5f;                    // they leave at -wrapX and come back at +wrapX
    bool ticks() const override { return true; }
    void update() override;
};
