#pragma once
#include <functional>

#include "platform/component.h"

// Shows a group while another object is shown (or hidden, with `invert`), or while a rule
// holds when one is given.
class ShowWhile : public eng::Behaviour<ShowWhile> {
public:
    eng::GameObject* target = nullptr;
    eng::GameObject* group = nullptr;
    bool invert = false;
    std::function<bool()> rule;  // in place of the target
    bool ticks() const override { return true; }
    void update() override;
};
