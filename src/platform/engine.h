#pragma once
#include <functional>
#include <vector>

#include "platform/draw_list.h"
#include "platform/engine_context.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace eng {

class GameObject;

// Owns the engine's state (its context, in use while it lives) and its scene, and runs
// the frame: the frame hooks (frame_hook.h: focus changes, a hold on the game, the game
// clock, their ticks), then the main-thread queue, input and pointer events, component
// updates, physics, destroys (and a requested reload), the draw list. While a hook holds
// the game, the frame runs only the queue, UI pointer events, destroys and the draw list.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine* current();

    EngineContext& context() { return context_; }
    Scene& scene() { return scene_; }
    void frame(float frameTime, const RawInput& raw);
    const DrawList& drawList() const { return drawList_; }
    void buildDrawList();
    // Number of world renderers drawn in the last frame.
    size_t drawnRenderers() const { return drawn_; }

    // Pointer routing state (for tests and the headless driver).
    GameObject* hovered() const { return hoveredUI_; }

private:
    void dispatchPointer(const RawInput& raw, bool world);
    GameObject* worldHit(Vec2 px) const;

    // In this order: the scene's teardown still reaches the context, which is in use till then.
    EngineContext context_;
    ContextInUse inUse_{context_};
    Scene scene_;
    DrawList drawList_;
    std::vector<class Renderer*> visible_;
    size_t drawn_ = 0;
    GameObject* hoveredUI_ = nullptr;
    GameObject* hoveredWorld_ = nullptr;
    GameObject* pressedUI_ = nullptr;
    GameObject* pressedWorld_ = nullptr;
};

// The object that takes pointer events for a hit object: itself or its nearest ancestor
// with a component that handles pointer events.
GameObject* pointerHandlerFor(GameObject* hit);

}  // namespace eng
