#pragma once
// The run's dust: soft puffs that spread and fade where the drill bites and where a cut-off
// piece lands. One per scene, reached through `instance`.
#include "effects/particles.h"
#include "platform/component.h"

class DustPuffs : public eng::Behaviour<DustPuffs> {
public:
    static DustPuffs* instance;
    eng::SpritePtr sprite;  // the puff picture (scene)

    /// A puff of `count` blobs at a world point, about `size` world units across.
    void puff(eng::Vec2 at, float size, int count = 4);
    int alive() const { return pool_.alive(); }

    bool ticks() const override { return true; }
    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    ParticlePool pool_;
};
