#pragma once
// With the night backdrop shown, its own skyline (dark blocks, lit windows) stands in for the
// day's far city, and the far silhouettes take the night's light.
#include <vector>

#include "platform/component.h"

class NightSkyline : public eng::Behaviour<NightSkyline> {
public:
    eng::GameObject* nightSky = nullptr;           // the night backdrop (scene)
    eng::GameObject* skyline = nullptr;            // the night city, shown with it (scene)
    std::vector<eng::GameObject*> daySilhouettes;  // the far city sets, tinted at night (scene)
    bool ticks() const override { return true; }
    void update() override;

private:
    int was_ = -1;
};
