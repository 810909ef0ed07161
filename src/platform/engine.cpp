#include "platform/engine.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/expect.h"
#include "platform/frame_hook.h"
#include "platform/main_thread_queue.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/world_draw.h"

namespace eng {

namespace {
bool alive(GameObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }

template <class F>
void eachComponent(GameObject* o, F f) {
    if (!alive(o)) return;
    std::vector<Component*> cs;
    for (auto& c : o->components()) cs.push_back(c.get());
    for (Component* c : cs)
        if (c->isActiveAndEnabled()) f(c);
}
}  // namespace

GameObject* pointerHandlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (c->handlesPointer() && c->enabled()) return o;
    return hit;
}

Engine::Engine() {
    context_.engine = this;
    context_.scene = &scene_;
    scene_.setFreeListener([this](GameObject* o) {
        if (hoveredUI_ == o) hoveredUI_ = nullptr;
        if (hoveredWorld_ == o) hoveredWorld_ = nullptr;
        if (pressedUI_ == o) pressedUI_ = nullptr;
        if (pressedWorld_ == o) pressedWorld_ = nullptr;
        if (Input::selectedObject() == o) Input::setSelectedObject(nullptr);
    });
    const std::vector<FrameHook*>& hooks = frameHooks();
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->engineStarted();
}
Engine::~Engine() {
    const std::vector<FrameHook*>& hooks = frameHooks();
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->engineStopping();
    // Whatever is still queued was meant for this engine's scene.
    MainThreadQueue::instance().discard();
    Input::setSelectedObject(nullptr);
}
Engine* Engine::current() { return engineContext().engine; }

GameObject* Engine::worldHit(Vec2 px) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 w = cam->screenToWorld(px);
    // Tap targets (pointer-only colliders) win over solid ones that overlap them.
    GameObject* solid = nullptr;
    for (BoxCollider2D* c : Physics2D::colliders()) {
        if (!c->isActiveAndEnabled() || !c->worldBounds().contains({w.x, w.y})) continue;
        if (c->pointerOnly) return c->gameObject();
        if (!solid) solid = c->gameObject();
    }
    return solid;
}

void Engine::dispatchPointer(const RawInput& raw, bool world) {
    Input::beginFrame(raw);
    if (pressedUI_ && !alive(pressedUI_)) pressedUI_ = nullptr;
    if (pressedWorld_ && pressedWorld_->destroyed()) pressedWorld_ = nullptr;

    // A pointer at rest that nothing presses or releases: nothing to route. (A frame that
    // does not look at the world drops the world's hover, so it counts as activity then.)
    const bool activity = raw.pointerDown || raw.pointerUp || raw.pointerHeld || !pointerKnown_ ||
                          !(raw.pointer == lastPointer_) || (!world && hoveredWorld_);
    if (!activity) {
        if (hoveredUI_ && !alive(hoveredUI_)) hoveredUI_ = nullptr;
        if (hoveredWorld_ && !alive(hoveredWorld_)) hoveredWorld_ = nullptr;
        return;
    }
    pointerKnown_ = true;
    lastPointer_ = raw.pointer;

    // Off the game's screen (on the bars beside a letterboxed game) a pointer hits nothing:
    // a press there is a press anywhere.
    const bool onScreen = raw.pointer.x >= 0 && raw.pointer.y >= 0 && raw.pointer.x <= float(Screen::width) &&
                          raw.pointer.y <= float(Screen::height);
    GameObject* uiHit = onScreen ? uiHitTest(raw.pointer) : nullptr;
    Input::setOverUI(uiHit != nullptr);
    GameObject* ui = uiHit ? pointerHandlerFor(uiHit) : nullptr;
    GameObject* worldTarget = world && onScreen ? worldHit(raw.pointer) : nullptr;

    // Enter and leave, UI and world alike.
    if (ui != hoveredUI_) {
        if (alive(hoveredUI_)) eachComponent(hoveredUI_, [](Component* c) { c->onPointerExit(); });
        hoveredUI_ = ui;
        eachComponent(ui, [](Component* c) { c->onPointerEnter(); });
    }
    if (worldTarget != hoveredWorld_) {
        if (alive(hoveredWorld_)) eachComponent(hoveredWorld_, [](Component* c) { c->onPointerExit(); });
        hoveredWorld_ = worldTarget;
        eachComponent(worldTarget, [](Component* c) { c->onPointerEnter(); });
    }

    if (raw.pointerDown) {
        pressedUI_ = ui;
        pressedWorld_ = worldTarget;
        Input::setSelectedObject(ui && ui->getComponent<Button>() ? ui : nullptr);
        eachComponent(ui, [](Component* c) { c->onPointerDown(); });
        eachComponent(worldTarget, [](Component* c) { c->onPointerDown(); });
    }
    if (raw.pointerHeld || raw.pointerDown) {
        eachComponent(pressedUI_, [](Component* c) { c->onPointerDrag(); });
        eachComponent(pressedWorld_, [](Component* c) { c->onPointerDrag(); });
    }
    if (raw.pointerUp) {
        GameObject* pu = pressedUI_;
        GameObject* pw = pressedWorld_;
        pressedUI_ = pressedWorld_ = nullptr;
        eachComponent(pu, [](Component* c) { c->onPointerUp(); });
        if (pu && pu == ui) eachComponent(pu, [](Component* c) { c->onPointerClick(); });
        eachComponent(pw, [](Component* c) { c->onPointerUp(); });
        if (pw && pw == worldTarget) eachComponent(pw, [](Component* c) { c->onPointerClick(); });
    }
}

void Engine::frame(float frameTime, const RawInput& raw) {
    if (!TOVIK_EXPECT(!inFrame_, "a frame from inside a frame")) return;
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    float dt = std::clamp(frameTime, 0.f, Time::kMaxFrameTime);
    const std::vector<FrameHook*>& hooks = frameHooks();
    if (raw.focusLost || raw.minimized)
        for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->appStateChanged(false);
    if (raw.focusGained || raw.restored)
        for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->appStateChanged(true);
    // A hook may hold the game still (a full-screen ad does, as a phone pauses the app under
    // one): then only UI takes the pointer (the ad's own overlay) and the hooks' clocks run.
    // The app away holds the pointer too: then nothing takes it.
    bool paused = false, deaf = false;
    for (size_t i = 0; i < hooks.size() && !paused; ++i) paused = hooks[i]->holdsGame();
    for (size_t i = 0; i < hooks.size() && paused && !deaf; ++i) deaf = hooks[i]->holdsPointer();
    Time::advance(paused ? 0.f : dt);
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->tick(dt);
    MainThreadQueue::instance().drain();
    if (paused) {
        RawInput uiOnly = raw;
        if (deaf) {
            // The pointer is let go of off the screen: a press under way ends on nothing.
            uiOnly = RawInput{};
            uiOnly.pointerUp = raw.pointerUp || raw.pointerHeld;
            uiOnly.pointer = {-1, -1};
        }
        dispatchPointer(uiOnly, false);
        scene_.endFrame();
        if (drawsEveryFrame_) buildDrawList();
        return;
    }
    scene_.startPending();
    dispatchPointer(raw, true);
    scene_.update();
    Physics2D::step(dt);
    scene_.endFrame();
    if (drawsEveryFrame_) buildDrawList();
}

void Engine::buildDrawList() {
    Camera* cam = Camera::main();
    drawList_.reset(Screen::width, Screen::height, cam ? cam->backgroundColor : Color::black());
    drawn_ = cam ? emitWorld(scene_, *cam, drawList_, visible_, shown_) : 0;
    emitCanvases(drawList_);
}

}  // namespace eng
