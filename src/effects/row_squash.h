#pragma once
// The newest row lands with a short squash and settle when a rise ends: it flattens a little
// and springs back, drawn about its bottom edge so it sits on the row below.
#include "platform/component.h"

class RowSquash : public eng::Behaviour<RowSquash> {
public:
    static constexpr float kSeconds = 0.22f;
    float depth = 0.14f;  // share of the row's height it loses at the deepest point
    bool ticks() const override { return true; }
    void update() override;
    float squash() const { return squash_; }  // share of the height lost now

private:
    void apply(float amount);
    eng::GameObject* row_ = nullptr;
    bool rising_ = false;
    float age_ = kSeconds;
    float squash_ = 0;
};
