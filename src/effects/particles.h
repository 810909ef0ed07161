#pragma once
// A fixed pool of sprite particles for the run's effects (sparks, dust): each is spawned with
// a position, a velocity and a life, moved by the frame time (so every frame rate plays the
// same), grows from one size to another and fades out over the last part of its life.
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

struct ParticleLaunch {
    eng::Vec2 pos;               // world position at birth
    eng::Vec2 vel;               // world units per second
    float life = 0.5f;           // seconds
    float size0 = 1, size1 = 1;  // scale at birth and at death
    float gravity = 0;           // world units per second squared, downwards
    float drag = 0;              // share of the velocity lost per second
    float angle = 0;             // degrees; sparks lie along their velocity when alongVelocity is set
    bool alongVelocity = false;
    eng::Color color = eng::Color::white();
};

class ParticlePool {
public:
    // Makes `count` hidden sprite objects under `parent` (or at the scene's root).
    void create(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::SpritePtr sprite,
                int count, int sortingOrder, float z);
    // Starts one particle; the oldest is taken over when all are busy.
    void spawn(const ParticleLaunch& launch);
    // Moves, grows and fades every live particle by dt seconds; hides the ones that died.
    void step(float dt);
    int alive() const;
    // The live particles' positions, for tests.
    std::vector<eng::Vec2> positions() const;

private:
    struct Particle {
        eng::GameObject* obj = nullptr;
        eng::SpriteRenderer* sr = nullptr;
        ParticleLaunch launch;
        eng::Vec2 pos, vel;
        float age = 0;
        bool live = false;
    };
    void apply(Particle& p);
    std::vector<Particle> particles_;
    size_t next_ = 0;
    float z_ = 0;
};
