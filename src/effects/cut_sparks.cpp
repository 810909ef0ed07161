#include "effects/cut_sparks.h"

#include <cmath>

#include "effects/dust_puffs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "run/last_cut.h"

void CutSparks::start() { pool_.create(*gameObject()->scene(), "spark", gameObject(), sprite, 28, 8, -2); }

void CutSparks::update() {
    LastCut& cut = lastCut();
    pool_.step(eng::Time::deltaTime());
    if (cut.cutCount == seenCuts_) return;
    seenCuts_ = cut.cutCount;
    // The sparks fly back over the beam and up, away from the end that was cut.
    const float away = cut.lastCutWalkedRight ? -1.f : 1.f;
    const int n = cut.lastCutPerfect ? 14 : 9;
    const eng::Vec2 at{cut.lastCutPoint.x, cut.lastCutPoint.y + 0.3f};
    for (int i = 0; i < n; ++i) {
        // Golden-angle spread: fixed, even, no random source needed.
        const float a = 0.25f + std::fmod(float(i) * 2.39996f, 2.6f);  // radians above the beam
        const float speed = 3.f + 2.5f * std::fmod(float(i) * 0.618034f, 1.f);
        ParticleLaunch s;
        s.pos = at;
        s.vel = {std::cos(a) * speed * away * 0.8f + away, std::sin(a) * speed};
        s.life = 0.35f + 0.15f * std::fmod(float(i) * 0.382f, 1.f);
        s.size0 = 1.9f;
        s.size1 = 0.7f;
        s.gravity = 14;
        s.alongVelocity = true;
        s.color = cut.lastCutPerfect ? eng::Color{1, 0.86f, 0.35f, 1} : eng::Color{1, 0.97f, 0.85f, 1};
        pool_.spawn(s);
    }
    if (DustPuffs::instance) DustPuffs::instance->puff({at.x, cut.lastCutPoint.y + 0.2f}, 0.7f, 4);
}
