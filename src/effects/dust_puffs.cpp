/*
 * Turns each puff request into a fan of launches in a fixed particle pool, which start fills and
 * update moves on every frame.
 */
#include "effects/dust_puffs.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/time.h"

DustPuffs* DustPuffs::instance = nullptr;

void DustPuffs::start() { pool_.create(*gameObject()->scene(), "dust", gameObject(), sprite, 24, 7, -2); }

void DustPuffs::onDestroy() {
    // Another object's awake may have taken the pointer over since, and that one must stay
    // reachable.
    if (instance == this) instance = nullptr;
}

void DustPuffs::puff(eng::Vec2 at, float size, int count) {
    // Blobs spread sideways and a little up, at fixed angles so every puff looks alike.
    for (int i = 0; i < count; ++i) {
        // Four blobs get 0.35, 1.17, 1.98 and 2.8 radians; the max keeps a single blob from
        // dividing by zero.
        const float a =
            0.35f + 2.45f * float(i) / float(std::max(1, count - 1));  // radians, 20 to 160 degrees
        ParticleLaunch s;
        s.pos = at;
        s.vel = {std::cos(a) * size * 1.6f, std::sin(a) * size * 0.7f};
        s.life = 0.55f;
        s.size0 = size * 0.45f;
        s.size1 = size * 1.1f;
        s.drag = 3.f;
        s.angle = float(i) * 53.f;
        s.color = {1, 1, 1, 0.85f};
        pool_.spawn(s);
    }
}

void DustPuffs::update() { pool_.step(eng::Time::deltaTime()); }
