#pragma once
// On the game-over panel: the tower just built, small, floor by floor as wide as the beam was
// (drawn from the run's floor records when the panel shows), in the facade of the building
// it became; plain steel and hazard bars while no facade is known.
#include <vector>

#include "platform/component.h"
#include "platform/ui.h"

class TowerThumbnail : public eng::Behaviour<TowerThumbnail> {
public:
    static constexpr int kMaxBars = 48;  // more floors than this are drawn in even steps
    std::vector<eng::Image*> bars;       // kMaxBars floor bars, bottom first (scene)
    eng::Color steel{0.68f, 0.65f, 0.59f, 1}, hazard{1, 0.76f, 0.1f, 1};
    bool ticks() const override { return true; }
    void update() override;
    int barsShown() const { return shown_; }

private:
    int drawnFor_ = -1;    // the floor count last drawn
    int drawnStyle_ = -1;  // ... and the facade style it was drawn in (-1: none)
    int shown_ = 0;
};
