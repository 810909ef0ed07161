#pragma once
#include <functional>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace eng {

class GameObject;

// The frame: 1 main-thread queue, 2 input and pointer events, 3 component updates,
// 4 physics, 5 destroys (and a requested reload), 6 the draw list.
class Engine {
public:
    Engine();
    ~Engine();
    static Engine* current();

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
