#pragma once
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bindings.h"
#include "platform/key_value_store.h"
#include "platform/math.h"

namespace eng {

class BoxCollider2D;
class Camera;
class Engine;
class GameObject;
class RigidBody2D;
class Scene;

// The engine's state between frames, in one place. Game code reaches it through the
// static facades (Time, Input, Camera::main, Physics2D, Bindings, Scene::current, store(),
// Random, AudioSource's play log); none of them keeps a file-level global of its own.
//
// The live Engine owns its context, and every engine starts from a fresh one, so nothing
// carries over from one engine (or one test) to the next. With no engine alive (unit tests
// of a single part, tools) a standing context takes its place.
//
// What stays outside, and why: the window's size (Screen) and frame rate (Application)
// belong to the backend, which opens the window before an engine exists; the log, the
// data directory, the audio mixer, the main-thread queue and the ad network serve the
// whole process, and worker or device threads may still reach them while it exits (each
// says so where it is defined).
struct EngineContext {
    EngineContext();

    const uint64_t serial;     // tells one context (one engine's session) from every other
    Engine* engine = nullptr;  // the owner; null in the standing context
    Scene* scene = nullptr;    // the owner's scene (Scene::current)

    struct Clock {
        float deltaTime = 0;  // seconds the last frame moved the game on; 0 while it is held
        double time = 0;      // seconds of game time since the engine started
        long frameCount = 0;  // frames run, held ones included
    } time;

    struct Controls {
        bool down = false;               // the pointer went down this frame
        bool up = false;                 // ... went up this frame
        bool held = false;               // it is down at the end of the frame
        bool jump = false;               // the "Jump" button went down this frame
        bool overUI = false;             // it is over a UI element that takes pointer input
        Vec2 position;                   // screen pixels, top-left origin
        GameObject* selected = nullptr;  // the UI object pressed last (a button), or null
    } input;

    struct Cameras {
        Camera* main = nullptr;  // the first camera woken, until it is destroyed
    } camera;

    struct Physics {
        std::vector<BoxCollider2D*> colliders;  // woken colliders, in waking order
        std::vector<RigidBody2D*> bodies;       // woken bodies, in waking order
        // (body, collider) pairs in contact, so that a touch is reported once.
        std::set<std::pair<const void*, const void*>> touching;
    } physics;

    struct Wiring {
        std::map<std::string, Bindings::Operation> operations;  // what controls call, by name
        std::map<std::string, std::string> expectedObjects;     // names code finds -> who finds them
    } wiring;

    struct Storage {
        std::shared_ptr<KeyValueStore> store;  // the game's store (setStore); null: the fallback
        MemoryStore fallback;                  // what store() gives while none is set
    } storage;

    struct Notices {
        std::deque<std::string> waiting;  // messages for the player not shown yet, oldest first
        std::string showing;              // the one on screen ("" for none)
        std::vector<std::string> shown;   // every one that has been on screen, in order
        float shownFor = 0;               // seconds it has been on screen
        std::set<std::string> told;       // keys of the once-a-session messages given (Notice)
    } notice;

    std::mt19937_64 random;  // Random's stream: seeded from the clock until Random::seed
};

// The context in use: the live engine's, else the standing one. Main thread (and the ad
// network's worker while the main thread waits for it).
EngineContext& engineContext();

// Puts a context in use for its own lifetime; the one in use before comes back after.
// The engine holds one, declared between its context and its scene, so that the scene's
// teardown still reaches the engine's context.
class ContextInUse {
public:
    explicit ContextInUse(EngineContext& context);
    ~ContextInUse();
    ContextInUse(const ContextInUse&) = delete;
    ContextInUse& operator=(const ContextInUse&) = delete;

private:
    EngineContext* context_;
};

}  // namespace eng
