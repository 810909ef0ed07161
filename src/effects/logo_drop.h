#pragma once
// The title's logo drops in from above with a bounce whenever it is shown, then floats gently.
#include "platform/component.h"
#include "platform/math.h"

class LogoDrop : public eng::Behaviour<LogoDrop> {
public:
    static constexpr float kDropSeconds = 0.8f;
    float dropHeight = 520;  // reference pixels above its place it starts from
    bool ticks() const override { return true; }
    void start() override;
    void onEnable() override;
    void update() override;
    float age() const { return age_; }

private:
    eng::Vec2 home_;
    bool haveHome_ = false;
    float age_ = 0;
};
