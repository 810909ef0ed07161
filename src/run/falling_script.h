#pragma once
#include "platform/component.h"
#include "platform/math.h"

// Moves and spins a cut-off piece of beam every frame until its time runs out.
class fallingScript : public eng::Behaviour<fallingScript> {
public:
    eng::Vec3 fallingSpeed;   // per frame
    eng::Vec3 rotatingSpeed;  // degrees per frame
    float time = 0;           // seconds of life
    bool ticks() const override { return true; }
    void update() override;
};
