/*
 * Checks that the state around an engine, such as the scene, clock, input, bindings, store and
 * random stream, begins afresh with each engine, and that the latest engine alive is the one in
 * use. A second group registers a recording hook and reads from its log the order of events inside
 * a frame. It also shows that a hook holding the game stops the clock and the updates while hook
 * ticks and UI clicks go on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bindings.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/frame_hook.h"
#include "platform/key_value_store.h"
#include "platform/main_thread_queue.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

using V = std::vector<std::string>;

// Leaves a mark in every part of the engine's context.
void dirty(eng::Engine& e) {
    eng::Scene& s = e.scene();
    s.setBuilder([](eng::Scene& sc) {
        sc.create("cam")->addComponent<eng::Camera>();
        sc.create("crate")->addComponent<eng::BoxCollider2D>();
        sc.create("body")->addComponent<eng::RigidBody2D>();
    });
    s.load();
    eng::Bindings::add("left.behind", [] {});
    eng::setStore(std::make_shared<eng::MemoryStore>());
    eng::store().setInt("coins", 5);
    eng::Random::seed(3);
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    for (int i = 0; i < 3; ++i) e.frame(1.f / 60, down);
    // Set after the frames, since a press handled in a frame can change the selection itself.
    eng::Input::setSelectedObject(s.findAny("crate"));
}

TEST(EngineContext, EveryEngineStartsFromAFreshOne) {
    auto first = std::make_unique<eng::Engine>();
    dirty(*first);
    ASSERT_EQ(eng::Time::frameCount(), 3);
    ASSERT_NE(eng::Camera::main(), nullptr);
    // Records the first number drawn after seed 3, which the second engine would repeat if it took
    // over the seed. With 2^30 possible values, a chance match is about one in a billion.
    eng::Random::seed(3);
    const int drawAfterSeed = eng::Random::range(0, 1 << 30);
    // The first engine ends before the second is made, so nothing below can be read from an engine
    // still alive.
    first.reset();

    eng::Engine second;
    EXPECT_EQ(eng::Engine::current(), &second);
    EXPECT_EQ(eng::Scene::current(), &second.scene());
    EXPECT_EQ(eng::Time::frameCount(), 0);
    EXPECT_EQ(eng::Time::time(), 0);
    EXPECT_FALSE(eng::Input::getMouseButton());
    EXPECT_EQ(eng::Input::selectedObject(), nullptr);
    EXPECT_EQ(eng::Camera::main(), nullptr);
    EXPECT_TRUE(eng::Physics2D::colliders().empty());
    EXPECT_FALSE(eng::Bindings::has("left.behind"));
    EXPECT_EQ(eng::store().getInt("coins"), 0);
    // The clock seeds the new stream, not the last engine's seed.
    EXPECT_NE(eng::Random::range(0, 1 << 30), drawAfterSeed);
}

TEST(EngineContext, TheLatestEngineAliveIsInUseWhateverTheOrderTheyEnd) {
    EXPECT_EQ(eng::Engine::current(), nullptr);
    EXPECT_EQ(eng::Scene::current(), nullptr);
    eng::setStore(nullptr);
    // With no engine alive this is the store used outside engines; the same object must be back
    // once both engines have ended.
    eng::KeyValueStore* standingStore = &eng::store();
    auto older = std::make_unique<eng::Engine>();
    auto newer = std::make_unique<eng::Engine>();
    EXPECT_EQ(eng::Engine::current(), newer.get());
    // Added while the newer engine is in use, so the older one's end must not remove it, but the
    // newer one's end must.
    eng::Bindings::add("newer.op", [] {});
    older.reset();  // as `engine = make_unique<Engine>()` drops the old one after making the new
    EXPECT_EQ(eng::Engine::current(), newer.get());
    EXPECT_TRUE(eng::Bindings::has("newer.op"));
    newer.reset();
    EXPECT_EQ(eng::Engine::current(), nullptr);
    EXPECT_EQ(&eng::store(), standingStore);
    EXPECT_FALSE(eng::Bindings::has("newer.op"));
}

// Writes down when the engine calls it, with the game clock at the time.
class RecordingHook : public eng::FrameHook {
public:
    void engineStarted() override { log.push_back("started"); }
    void engineStopping() override { log.push_back("stopping"); }
    void appStateChanged(bool foreground) override {
        log.push_back(foreground ? "foreground" : "background");
    }
    bool holdsGame() const override {
        log.push_back(hold ? "holds" : "free");
        return hold;
    }
    void tick(float dt) override {
        // Times are cut to whole milliseconds so that the log can be compared as text.
        log.push_back("tick " + std::to_string(int(dt * 1000)) + " ms, game at " +
                      std::to_string(int(eng::Time::time() * 1000)) + " ms");
    }
    bool hold = false;
    // Mutable because holdsGame() is const and still records that it was asked.
    mutable V log;
};

// A ticking component that marks each update in the hook's log.
class Updates : public eng::Behaviour<Updates> {
public:
    // Set by the builder right after the component is added; updates come only with later frames,
    // so it is filled in by then.
    V* log = nullptr;
    bool ticks() const override { return true; }
    void update() override { log->push_back("update"); }
};

class FrameHookTest : public ::testing::Test {
protected:
    // Registered before the test body makes its engine, so the hook hears it start; the engine is
    // local to the body and has ended by TearDown, so the hook hears it stop too.
    void SetUp() override { eng::addFrameHook(&hook); }
    void TearDown() override { eng::removeFrameHook(&hook); }
    RecordingHook hook;
};

TEST_F(FrameHookTest, HooksRunFirstInTheFrameAndLiveWithEachEngine) {
    {
        eng::Engine engine;
        engine.scene().setBuilder(
            [&](eng::Scene& s) { s.create("u")->addComponent<Updates>()->log = &hook.log; });
        engine.scene().load();
        eng::RawInput in;
        // Both changes arrive in one frame, and the loss is reported before the gain, leaving the
        // app in the foreground.
        in.focusLost = true;
        in.focusGained = true;
        eng::MainThreadQueue::instance().post([&] { hook.log.push_back("queue"); });
        engine.frame(0.25f, in);
        // The tick already sees the clock at 250 ms, so time advances before the hooks run; posted
        // work follows, and components update last.
        EXPECT_EQ(hook.log, (V{"started", "background", "foreground", "free", "tick 250 ms, game at 250 ms",
                               "queue", "update"}));
        hook.log.clear();
        // No frame follows this post, so the engine's end must throw the work away without running
        // it.
        eng::MainThreadQueue::instance().post([&] { hook.log.push_back("left behind"); });
    }
    EXPECT_EQ(hook.log, (V{"stopping"}));
    EXPECT_EQ(eng::MainThreadQueue::instance().pending(), 0u);  // an ended engine leaves no work
}

TEST_F(FrameHookTest, AHoldStopsTheGameButNotTheHooksOrTheUi) {
    eng::Engine engine;
    eng::Screen::width = 1080;
    eng::Screen::height = 1920;
    int clicks = 0;
    engine.scene().setBuilder([&](eng::Scene& s) {
        s.create("u")->addComponent<Updates>()->log = &hook.log;
        eng::GameObject* canvas = s.create("canvas");
        canvas->addComponent<eng::Canvas>();
        canvas->addComponent<eng::RectTransform>();
        eng::GameObject* b = s.create("close", canvas);
        b->addComponent<eng::RectTransform>()->sizeDelta = {400, 200};
        b->addComponent<eng::Image>();
        b->addComponent<eng::Button>()->addListener([&] { ++clicks; });
    });
    engine.scene().load();
    // A free frame first: it brings the clock to 100 ms, the value it must keep during the hold.
    engine.frame(0.1f, {});
    hook.hold = true;
    hook.log.clear();
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    // The middle of the 1080 by 1920 screen, where the button lies.
    down.pointer = {540, 960};
    engine.frame(0.1f, down);
    eng::RawInput up;
    up.pointerUp = true;
    up.pointer = {540, 960};
    engine.frame(0.1f, up);
    // The game clock stands at the free frame's 100 ms; nothing updates; the button works.
    EXPECT_EQ(hook.log, (V{"holds", "tick 100 ms, game at 100 ms", "holds", "tick 100 ms, game at 100 ms"}));
    // The game's step is zero while the hook's tick still received the full 100 ms.
    EXPECT_EQ(eng::Time::deltaTime(), 0.f);
    EXPECT_EQ(clicks, 1);
    hook.hold = false;
    hook.log.clear();
    engine.frame(0.1f, {});
    // The clock goes from 100 to 200 ms: the 200 ms that passed during the hold are not made up
    // afterwards.
    EXPECT_EQ(hook.log, (V{"free", "tick 100 ms, game at 200 ms", "update"}));
}

}  // namespace
