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
//
// The draw list is built at the end of every frame unless the owner says that frames are
// not drawn (the headless driver, which draws only the frames it takes a screenshot of);
// buildDrawList then makes the same list from the scene as the frame left it.
//
// Pointer routing looks for the object under the pointer only in frames with pointer
// activity (a press, a hold, a release, a move): what lies under a pointer at rest is
// found when it next acts, before the events of that act. Enter and leave therefore come
// with the pointer's own activity; an object under a resting pointer that is hidden or
// destroyed is let go of (without a leave, as before).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine* current();

    EngineContext& context() { return context_; }
    Scene& scene() { return scene_; }
    // One frame. Not from inside a frame (a misuse, expect.h: that call is let go).
    void frame(float frameTime, const RawInput& raw);
    const DrawList& drawList() const { return drawList_; }
    void buildDrawList();
    // Whether frame() builds the draw list (true unless told otherwise).
    void setDrawsEveryFrame(bool on) { drawsEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }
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
    std::vector<class Renderer*> shown_;
    size_t drawn_ = 0;
    bool drawsEveryFrame_ = true;
    bool inFrame_ = false;       // frame() is running
    bool pointerKnown_ = false;  // a frame with pointer activity has been routed
    Vec2 lastPointer_;
    GameObject* hoveredUI_ = nullptr;
    GameObject* hoveredWorld_ = nullptr;
    GameObject* pressedUI_ = nullptr;
    GameObject* pressedWorld_ = nullptr;
};

// The object that takes pointer events for a hit object: itself or its nearest ancestor
// with a component that handles pointer events.
GameObject* pointerHandlerFor(GameObject* hit);

}  // namespace eng
