#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace eng {

class Scene;

// Axis-aligned box collider (size and offset in the object's local units, scaled by
// its scale). pointerOnly colliders take pointer events but no part in collisions.
class BoxCollider2D : public Behaviour<BoxCollider2D> {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool pointerOnly = false;
    Bounds worldBounds() const;
    void awake() override;
    void onDestroy() override;
};

class RigidBody2D : public Behaviour<RigidBody2D> {
public:
    float gravityScale = 1.f;
    Vec2 velocity{0, 0};
    void awake() override;
    void onDestroy() override;
};

// Integrates the bodies and raises onCollisionEnter2D on the components of a body's
// object when it first touches another collider; the body is stopped against it. The
// registered colliders and bodies are kept in the engine's context.
class Physics2D {
public:
    static constexpr float kGravity = -9.81f;
    static void step(float dt);
    static const std::vector<BoxCollider2D*>& colliders();
    static void registerCollider(BoxCollider2D* c);
    static void unregisterCollider(BoxCollider2D* c);
    static void registerBody(RigidBody2D* b);
    static void unregisterBody(RigidBody2D* b);
};

}  // namespace eng
