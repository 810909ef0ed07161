/*
 * Keeps a fixed set of scene objects and reuses them for short-lived particles. Spawning fills the
 * next slot and draws it at once; stepping then ages, moves and redraws the live ones, hiding each
 * when its life ends. Both draw through apply, which works everything out from the slot's age and
 * launch values.
 */
#include "effects/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

void ParticlePool::create(eng::Scene& scene, const std::string& name, eng::GameObject* parent,
                          eng::SpritePtr sprite, int count, int sortingOrder, float z) {
    z_ = z;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.obj = scene.create(name, parent);
        p.sr = p.obj->addComponent<eng::SpriteRenderer>();
        p.sr->setSprite(sprite);
        p.sr->sortingOrder = sortingOrder;
        p.obj->setActive(false);
        particles_.push_back(p);
    }
}

void ParticlePool::spawn(const ParticleLaunch& launch) {
    // An empty pool has no slot to take, and the modulo below would divide by zero.
    if (particles_.empty()) return;
    Particle& p = particles_[next_];
    // Slots are taken in turn: in a pool of 24 the 25th launch reuses slot 0.
    next_ = (next_ + 1) % particles_.size();
    p.launch = launch;
    p.pos = launch.pos;
    p.vel = launch.vel;
    p.age = 0;
    p.live = true;
    p.obj->setActive(true);
    apply(p);
}

void ParticlePool::step(float dt) {
    for (Particle& p : particles_) {
        if (!p.live) continue;
        p.age += dt;
        if (p.age >= p.launch.life) {
            p.live = false;
            p.obj->setActive(false);
            continue;
        }
        p.vel.y -= p.launch.gravity * dt;
        // Drag 3 over 0.1 s keeps 70% of the velocity; the floor of 0 stops a long frame from
        // reversing it.
        const float keep = std::max(0.f, 1.f - p.launch.drag * dt);
        p.vel = {p.vel.x * keep, p.vel.y * keep};
        p.pos = {p.pos.x + p.vel.x * dt, p.pos.y + p.vel.y * dt};
        apply(p);
    }
}

void ParticlePool::apply(Particle& p) {
    const float t = std::clamp(p.age / p.launch.life, 0.f, 1.f);
    const float size = p.launch.size0 + (p.launch.size1 - p.launch.size0) * t;
    p.obj->transform().setPosition({p.pos.x, p.pos.y, z_});
    p.obj->transform().setLocalScale({size, size, 1});
    float angle = p.launch.angle;
    // Taken from the current velocity, so the picture turns as gravity bends the path; this
    // replaces the launch angle.
    if (p.launch.alongVelocity) angle = std::atan2(p.vel.y, p.vel.x) * 57.2957795f;
    p.obj->transform().setLocalEulerAngles({0, 0, angle});
    // Full strength for the first 40% of the life, then a fade to nothing.
    const float fade = t < 0.4f ? 1.f : 1.f - (t - 0.4f) / 0.6f;
    eng::Color c = p.launch.color;
    // Scales a fresh copy of the launch colour, so the fade does not build up from frame to frame.
    c.a *= fade;
    p.sr->color = c;
}

int ParticlePool::alive() const {
    return int(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.live; }));
}

std::vector<eng::Vec2> ParticlePool::positions() const {
    std::vector<eng::Vec2> out;
    for (const Particle& p : particles_)
        if (p.live) out.push_back(p.pos);
    return out;
}
