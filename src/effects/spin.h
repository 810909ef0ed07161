#pragma once
#include "platform/component.h"

// Turns its object about the view axis (degrees per second).
class Spin : public eng::Behaviour<Spin> {
public:
    float speed = 12;
    bool ticks() const override { return true; }
    void update() override;
};
