#pragma once
// On the cut-off piece: when it reaches the ground it stops there, lies flat and throws a puff
// of dust (if the spot is on screen); it stays until its life runs out.
#include "platform/component.h"

class PieceLanding : public eng::Behaviour<PieceLanding> {
public:
    float groundY = 0;  // world y of the ground's top (scene)
    bool landed() const { return landed_; }
    bool ticks() const override { return true; }
    void update() override;

private:
    bool landed_ = false;
};
