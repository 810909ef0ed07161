#pragma once
// The continue offer's countdown: a ring of pips that go out one by one as the offer's time
// runs, turning from green to red, with the whole seconds left in the middle.
#include <vector>

#include "platform/component.h"
#include "platform/ui.h"

class ContinueCountdown : public eng::Behaviour<ContinueCountdown> {
public:
    std::vector<eng::Image*> pips;  // round the ring, clockwise from the top (scene)
    eng::Text* seconds = nullptr;   // the whole seconds left (scene)
    bool ticks() const override { return true; }
    void update() override;
    int pipsLit() const { return lit_; }

private:
    int lit_ = 0;
};
