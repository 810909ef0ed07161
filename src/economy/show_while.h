#pragma once
#include "platform/component.h"

// Shows a group while another object is shown (or hidden, with `invert`).
class ShowWhile : public eng::Behaviour<ShowWhile> {
public:
    eng::GameObject* target = nullptr;
    eng::GameObject* group = nullptr;
    bool invert = false;
    bool ticks() const override { return true; }
    void update() override;
};
