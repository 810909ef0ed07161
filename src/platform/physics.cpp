/*
 * Moves bodies under gravity, pushes them out of the colliders they overlap and reports new
 * contacts. Components enter and leave the context's lists through awake() and onDestroy(), and
 * step() works from those lists. The context's `touching` set remembers body and collider pairs
 * between steps, which is what separates a first contact from a lasting one.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine_context.h"
#include "platform/game_object.h"

namespace eng {

namespace {
EngineContext::Physics& world() { return engineContext().physics; }
}  // namespace

Bounds BoxCollider2D::worldBounds() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    // Size takes the absolute scale so a mirrored object keeps min below max, while the offset
    // keeps the sign and flips with it: at x 10 with scale -1, size 2 and offset 1, the box runs
    // from 8 to 10.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

void BoxCollider2D::awake() { Physics2D::registerCollider(this); }
void BoxCollider2D::onDestroy() { Physics2D::unregisterCollider(this); }
void RigidBody2D::awake() { Physics2D::registerBody(this); }
void RigidBody2D::onDestroy() { Physics2D::unregisterBody(this); }

const std::vector<BoxCollider2D*>& Physics2D::colliders() { return world().colliders; }
void Physics2D::registerCollider(BoxCollider2D* c) {
    std::vector<BoxCollider2D*>& colliders = world().colliders;
    if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) colliders.push_back(c);
}
void Physics2D::unregisterCollider(BoxCollider2D* c) {
    EngineContext::Physics& w = world();
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
    // Pairs are keyed by address, so one left behind could make a later collider at the same
    // address seem already touched, and its first contact would go unreported.
    for (auto it = w.touching.begin(); it != w.touching.end();)
        it = (it->second == c) ? w.touching.erase(it) : std::next(it);
}
void Physics2D::registerBody(RigidBody2D* b) {
    std::vector<RigidBody2D*>& bodies = world().bodies;
    if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
}
void Physics2D::unregisterBody(RigidBody2D* b) {
    EngineContext::Physics& w = world();
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), b), w.bodies.end());
    for (auto it = w.touching.begin(); it != w.touching.end();)
        it = (it->first == b) ? w.touching.erase(it) : std::next(it);
}

void Physics2D::step(float dt) {
    EngineContext::Physics& w = world();
    // A copy, because a collision callback may register or unregister and so change the live
    // vector mid-loop. A body added during the step first moves in the next one.
    std::vector<RigidBody2D*> bodies = w.bodies;
    for (RigidBody2D* b : bodies) {
        if (!b->isActiveAndEnabled()) continue;
        GameObject* go = b->gameObject();
        b->velocity.y += kGravity * b->gravityScale * dt;
        if (b->velocity.x != 0 || b->velocity.y != 0)
            go->transform().translate({b->velocity.x * dt, b->velocity.y * dt, 0});
        auto* own = go->getComponent<BoxCollider2D>();
        if (!own || !own->isActiveAndEnabled()) continue;
        std::vector<BoxCollider2D*> others = w.colliders;
        for (BoxCollider2D* c : others) {
            if (c == own || c->pointerOnly || !c->isActiveAndEnabled()) continue;
            if (c->gameObject() == go) continue;
            // Measured afresh for each collider, since the push from the previous one may have
            // moved the body.
            Bounds a = own->worldBounds(), o = c->worldBounds();
            auto key = std::make_pair(static_cast<const void*>(b), static_cast<const void*>(c));
            bool overlap = a.minX < o.maxX && o.minX < a.maxX && a.minY < o.maxY && o.minY < a.maxY;
            if (!overlap) {
                // Resting on it (within a hair) still counts as touching.
                const float e = 0.02f;
                bool near =
                    a.minX < o.maxX + e && o.minX < a.maxX + e && a.minY < o.maxY + e && o.minY < a.maxY + e;
                // The pair is forgotten only past the margin: a gap of 0.01 keeps it, so a settled
                // body that gravity pulls down again raises no new event, while 0.05 drops it.
                if (!near) w.touching.erase(key);
                continue;
            }
            // Push the body out along the shallower axis and stop it there.
            float dx1 = o.maxX - a.minX, dx2 = a.maxX - o.minX, dy1 = o.maxY - a.minY, dy2 = a.maxY - o.minY;
            // A body at x 0..1, y 0.9..1.9 over a box at x -5..5, y 0..1 gives mx 5 and my 0.1, so
            // it is lifted by 0.1 and loses its vertical speed. A tie goes to the vertical axis.
            float mx = std::min(dx1, dx2), my = std::min(dy1, dy2);
            if (my <= mx) {
                go->transform().translate({0, dy1 < dy2 ? dy1 : -dy2, 0});
                b->velocity.y = 0;
            } else {
                go->transform().translate({dx1 < dx2 ? dx1 : -dx2, 0, 0});
                b->velocity.x = 0;
            }
            if (w.touching.insert(key).second) {
                GameObject* other = c->gameObject();
                // Pointers are gathered first, as a callback may add components and change the
                // object's list during the loop.
                std::vector<Component*> comps;
                for (auto& comp : go->components()) comps.push_back(comp.get());
                for (Component* comp : comps)
                    if (comp->isActiveAndEnabled()) comp->onCollisionEnter2D(other);
            }
        }
    }
}

}  // namespace eng
