#pragma once
#include "effects/cover_camera.h"

// The city's own sky and clouds: they cover the view while the city view is open and
// leave the run's sky alone otherwise (a falling hero's zoom-out may show the city beside
// the tower). The run's height meter rides with the camera; it steps aside meanwhile.
class CitySky : public eng::Behaviour<CitySky, CoverCamera> {
public:
    eng::GameObject* clouds = nullptr;
    eng::GameObject* runMeter = nullptr;
    void update() override;

private:
    bool hidMeter_ = false;
};
