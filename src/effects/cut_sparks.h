#pragma once
// Sparks and a puff of dust at the drill on every cut; a perfect cut throws more, golden.
#include "effects/particles.h"
#include "platform/component.h"

class CutSparks : public eng::Behaviour<CutSparks> {
public:
    eng::SpritePtr sprite;  // the spark picture (scene)
    int alive() const { return pool_.alive(); }

    bool ticks() const override { return true; }
    void start() override;
    void update() override;

private:
    ParticlePool pool_;
    int seenCuts_ = 0;
};
