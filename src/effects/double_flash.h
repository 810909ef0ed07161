#pragma once
// The moment rows double: a "Double!" flash that pops in, holds and fades, with its own sound.
#include "platform/component.h"

class DoubleFlash : public eng::Behaviour<DoubleFlash> {
public:
    static constexpr float kSeconds = 1.0f;
    float baseFontSize = 110;  // the words' size once the pop has settled (scene)
    bool ticks() const override { return true; }
    void update() override;
    bool showing() const { return age_ < kSeconds; }

private:
    int lastBlocks_ = 1;
    float age_ = kSeconds;
};
