#pragma once
// The first-move hint's pointer: an arrow over the hero's drill that bobs while the hint
// holds him, hidden otherwise.
#include "platform/component.h"

class HintPointer : public eng::Behaviour<HintPointer> {
public:
    float height = 1.15f;  // world units above the drill
    bool ticks() const override { return true; }
    void update() override;
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
    float age_ = 0;
};
