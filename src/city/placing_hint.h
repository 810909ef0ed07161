#pragma once
#include "platform/component.h"

// Shows the placing hint of the city panel while the lots take taps.
class PlacingHint : public eng::Behaviour<PlacingHint> {
public:
    eng::GameObject* hint = nullptr;
    bool ticks() const override { return true; }
    void update() override;
};
