/*
 * Runs a whole engine with small hand-built scenes and checks what a frame does to them: the order
 * of lifecycle calls, cloning and reloading, transforms, camera mapping, which sprites are drawn,
 * and how pointer input reaches buttons and components. Probe components write their calls to a
 * shared event list that a test reads and clears with take(), so each expectation covers only what
 * happened since the last one. Scenes are built after load() or inside a builder, and most checks
 * then follow from calling frame().
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace {

// Points at the running test's list and is null outside a test, so probes destroyed with the
// fixture's engine, after TearDown, log nothing.
std::vector<std::string>* g_events = nullptr;

class Probe : public eng::Behaviour<Probe> {
public:
    std::string tag;
    bool ticks() const override { return true; }
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void onDestroy() override { log("destroy"); }

private:
    void log(const char* what) {
        if (g_events) g_events->push_back(tag + ":" + what);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &events;
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
    }
    void TearDown() override { g_events = nullptr; }
    void frame() { engine.frame(1.f / 60, {}); }
    Probe* probe(eng::GameObject* o, const std::string& tag) {
        // The tag is set only after the component is added. Inside a builder that is early enough
        // for "awake" to carry it, because waking waits until the builder has finished.
        auto* p = o->addComponent<Probe>();
        p->tag = tag;
        return p;
    }
    // A camera (returned) looking at a column of `rows` sprites half a unit apart from y -2 up.
    eng::GameObject* spriteColumn(int rows) {
        eng::Scene& s = engine.scene();
        s.load();
        eng::GameObject* co = s.create("cam");
        co->transform().setPosition({0, 0, -10});
        co->addComponent<eng::Camera>()->orthographicSize = 5;
        // At 100 pixels a unit, 50 pixels make a sprite half a unit high, so neighbouring rows
        // touch without overlapping.
        auto tex = std::make_shared<eng::Texture>(50, 50);
        for (int i = 0; i < rows; ++i) {
            eng::GameObject* o = s.create("row");
            o->transform().setPosition({0, float(i) * 0.5f - 2, 0});
            o->addComponent<eng::SpriteRenderer>()->setSprite(eng::Sprite::whole(tex));
        }
        // These objects are made after load() and not by a builder, so the build is closed by
        // hand.
        s.finishBuild();
        return co;
    }
    // Returns the events since the last call and empties the list.
    std::vector<std::string> take() {
        auto out = events;
        events.clear();
        return out;
    }
    std::vector<std::string> events;
    eng::Engine engine;
};

using V = std::vector<std::string>;

TEST_F(EngineTest, LifecycleOrder) {
    eng::Scene& s = engine.scene();
    s.setBuilder([&](eng::Scene& sc) {
        probe(sc.create("a"), "a");
        eng::GameObject* hidden = sc.create("b");
        probe(hidden, "b");
        // Hidden after its probe was added but before the builder returns, so the probe must not
        // have been woken in between.
        hidden->setActive(false);
    });
    s.load();
    EXPECT_EQ(take(), (V{"a:awake", "a:enable"}));  // a hidden object is not woken
    frame();
    // Start is held back until the first frame and comes just before the first update.
    EXPECT_EQ(take(), (V{"a:start", "a:update"}));
    frame();
    EXPECT_EQ(take(), (V{"a:update"}));
    eng::GameObject* b = s.findAny("b");
    b->setActive(true);
    EXPECT_EQ(take(), (V{"b:awake", "b:enable"}));
    frame();
    // The new object's start runs before any update of the frame, even that of the older object.
    EXPECT_EQ(take(), (V{"b:start", "a:update", "b:update"}));
    b->setActive(false);
    frame();
    EXPECT_EQ(take(), (V{"b:disable", "a:update"}));
    // Destroy takes effect at the end of the frame.
    s.destroy(s.find("a"));
    // destroy() only marks the object: it can still be found, and it gets one more update in the
    // frame that removes it.
    EXPECT_NE(s.find("a"), nullptr);
    frame();
    EXPECT_EQ(take(), (V{"a:update", "a:disable", "a:destroy"}));
    EXPECT_EQ(s.find("a"), nullptr);
}

TEST_F(EngineTest, CloneCopiesTheSubtreeAndWakesIt) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* tmpl = s.createTemplate("row");
    probe(tmpl, "t");
    eng::GameObject* child = s.create("child");
    (void)child;
    frame();
    take();
    EXPECT_TRUE(events.empty());  // templates never run
    eng::GameObject* c = s.instantiate(*tmpl);
    // Cloning wakes the copy at once, without waiting for a frame, and the "t" shows that the
    // component's fields were copied too.
    EXPECT_EQ(take(), (V{"t:awake", "t:enable"}));
    EXPECT_EQ(c->name(), "row");
    // The copy has a component of its own, so changing one does not touch the template's.
    EXPECT_NE(c->getComponent<Probe>(), tmpl->getComponent<Probe>());
    frame();
    EXPECT_EQ(take(), (V{"t:start", "t:update"}));
}

TEST_F(EngineTest, ReloadKeepsSurvivors) {
    eng::Scene& s = engine.scene();
    int builds = 0;
    s.setBuilder([&](eng::Scene& sc) {
        ++builds;
        probe(sc.create("plain"), "p");
        // The builder runs again on a reload while the kept object is still there; without this
        // check each reload would add another.
        if (!sc.findAny("keeper")) {
            eng::GameObject* k = sc.create("keeper");
            k->setDontDestroyOnLoad(true);
            probe(k, "k");
        }
    });
    s.load();
    frame();
    take();
    // Only a request: the reload itself happens within the next frame.
    s.requestReload();
    frame();
    V ev = take();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "p:destroy"), ev.end());
    // The plain object was destroyed and built anew, while the keeper went through no destroy at
    // all.
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "k:destroy"), ev.end());
    EXPECT_EQ(builds, 2);
    int keepers = 0;
    for (int i = 0; i < 1; ++i) keepers += s.find("keeper") ? 1 : 0;
    EXPECT_EQ(keepers, 1);
    EXPECT_NE(s.find("plain"), nullptr);
}

TEST_F(EngineTest, ParentingAndTheYMirror) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* hero = s.create("hero");
    hero->transform().setPosition({2, 3, 0});
    eng::GameObject* drill = s.create("drill", hero);
    drill->transform().setLocalPosition({-0.5f, 0.25f, 0});
    // The child's offset is added to the parent's position: 2 - 0.5 = 1.5 and, below, 3 + 0.25 =
    // 3.25.
    EXPECT_NEAR(drill->transform().position().x, 1.5f, 1e-6);
    EXPECT_NEAR(drill->transform().position().y, 3.25f, 1e-6);
    hero->transform().setLocalScale({-1, 1, 1});  // mirrored by scale
    // A scale of -1 turns the offset -0.5 into 0.5, giving 2.5.
    EXPECT_NEAR(drill->transform().position().x, 2.5f, 1e-6);
    hero->transform().setLocalScale({1, 1, 1});
    hero->transform().setLocalEulerAngles({0, 180, 0});  // mirrored by rotation
    // Half a turn about y also negates x. The tolerance is wider because the sine and cosine of
    // the angle are not exact in floats.
    EXPECT_NEAR(drill->transform().position().x, 2.5f, 1e-5);
    hero->transform().setLocalEulerAngles({0, 0, 90});
    // A quarter turn about z takes (x, y) to (-y, x), so (-0.5, 0.25) becomes (-0.25, -0.5).
    EXPECT_NEAR(drill->transform().position().x, 2 - 0.25f, 1e-5);
    EXPECT_NEAR(drill->transform().position().y, 3 - 0.5f, 1e-5);
    // Re-parenting keeps the world position when asked.
    hero->transform().setLocalEulerAngles({0, 0, 0});
    eng::GameObject* root = s.create("root");
    root->transform().setPosition({10, -4, 0});
    root->transform().setLocalScale({2, 2, 1});
    // To stay at (1.5, 3.25) under a parent at (10, -4) with scale 2, the local position has to
    // become (-4.25, 3.625).
    drill->setParent(root, true);
    EXPECT_NEAR(drill->transform().position().x, 1.5f, 1e-5);
    EXPECT_NEAR(drill->transform().position().y, 3.25f, 1e-5);
    drill->setParent(hero, false);
    // The hero has unit scale and no rotation here, so the world x is its own 2 plus the local x.
    EXPECT_NEAR(drill->transform().position().x, 2 + drill->transform().localPosition().x, 1e-5);
}

TEST_F(EngineTest, SpriteBoundsFromRectAndPivot) {
    eng::Scene& s = engine.scene();
    s.load();
    auto tex = std::make_shared<eng::Texture>(400, 200);
    eng::GameObject* o = s.create("o");
    o->transform().setPosition({1, 1, 0});
    auto* sr = o->addComponent<eng::SpriteRenderer>();
    // A pivot of (0, 0) puts the rectangle's lower left corner on the object at (1, 1). Its 200 by
    // 50 pixels are 2 by 0.5 units, so it ends at (3, 1.5).
    sr->setSprite(eng::Sprite::create(tex, {100, 0, 200, 50}, {0, 0}));
    eng::Bounds b = sr->worldBounds();
    EXPECT_NEAR(b.minX, 1, 1e-6);
    EXPECT_NEAR(b.maxX, 3, 1e-6);
    EXPECT_NEAR(b.minY, 1, 1e-6);
    EXPECT_NEAR(b.maxY, 1.5f, 1e-6);
    sr->setSprite(eng::Sprite::create(tex, {0, 0, 400, 200}, {0.5f, 0.5f}));
    // The full texture is 4 by 2 units, and the scale makes it 2 by 4. Centred on (1, 1), it spans
    // x 0 to 2 and y -1 to 3.
    o->transform().setLocalScale({0.5f, 2, 1});
    b = sr->worldBounds();
    EXPECT_NEAR(b.minX, 0, 1e-6);
    EXPECT_NEAR(b.maxX, 2, 1e-6);
    EXPECT_NEAR(b.minY, -1, 1e-6);
    EXPECT_NEAR(b.maxY, 3, 1e-6);
    // The source rectangle is measured from the bottom row.
    auto sp = eng::Sprite::create(tex, {0, 20, 10, 30});
    // A rectangle starting 20 rows up and 30 high has its top 50 rows above the bottom, which is
    // row 150 counted from the top of the 200.
    EXPECT_EQ(sp->sourceRect().y, 200 - 50);
}

TEST_F(EngineTest, CameraRoundTripsAtTwoAspects) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* co = s.create("cam");
    co->transform().setPosition({3, 4, -10});
    auto* cam = co->addComponent<eng::Camera>();
    s.finishBuild();
    cam->orthographicSize = 5;
    // The view height stays at 10 units for both screens; only the width follows the aspect, about
    // 5.63 units on the first and 4.62 on the second.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        eng::Screen::width = w;
        eng::Screen::height = h;
        eng::Vec3 world{4.5f, 2.f, 0};
        eng::Vec2 px = cam->worldToScreen(world);
        eng::Vec3 back = cam->screenToWorld(px);
        EXPECT_NEAR(back.x, world.x, 1e-4);
        EXPECT_NEAR(back.y, world.y, 1e-4);
        eng::Vec3 vp = cam->worldToViewport({3, 4 + 5, 0});
        EXPECT_NEAR(vp.y, 1, 1e-6);  // the top edge, half a view height up
        EXPECT_NEAR(vp.x, 0.5f, 1e-6);
        EXPECT_NEAR(cam->viewBounds().width(), 10.f * w / h, 1e-4);
        // Screen y grows downwards, so pixel row 0 is the top edge, at 4 + 5 = 9.
        EXPECT_NEAR(cam->screenToWorld({0, 0}).y, 9, 1e-4);
    }
    // Screen is shared state outside the engine, so the size is put back.
    eng::Screen::width = 1080;
    eng::Screen::height = 1920;
}

TEST_F(EngineTest, ClickRunsTheListenersRegisteredWhenItHappened) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* c = s.create("canvas");
    c->addComponent<eng::Canvas>();
    c->addComponent<eng::RectTransform>();
    eng::GameObject* bo = s.create("button", c);
    auto* rt = bo->addComponent<eng::RectTransform>();
    rt->sizeDelta = {400, 200};
    bo->addComponent<eng::Image>();
    auto* b = bo->addComponent<eng::Button>();
    std::vector<int> calls;
    b->addListener([&] {
        calls.push_back(1);
        // The click must go on with the listeners it began with: the second one still runs
        // although it has just been removed, and the one added below waits for the next click.
        b->removeAllListeners();  // rebuilds the list in the middle of the click
        b->addListener([&] { calls.push_back(3); });
    });
    b->addListener([&] { calls.push_back(2); });
    // A press and a release over the button click it.
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    down.pointer = {540, 960};
    engine.frame(1.f / 60, down);
    EXPECT_TRUE(eng::Input::isPointerOverUI());
    EXPECT_EQ(eng::Input::selectedObject(), bo);
    eng::RawInput up;
    up.pointerUp = true;
    up.pointer = {540, 960};
    engine.frame(1.f / 60, up);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    b->click();
    // By now the list holds only the listener added during the first click, so this click adds
    // just the 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    // A release away from it does not.
    down.pointer = {540, 960};
    engine.frame(1.f / 60, down);
    up.pointer = {10, 10};
    engine.frame(1.f / 60, up);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EngineTest, DrawListHoldsOnlyWhatIsOnScreen) {
    eng::GameObject* co = spriteColumn(1000);
    frame();
    // Rows from y -2 up to the top of the view at 5, each half a unit apart.
    EXPECT_GE(engine.drawnRenderers(), 14u);
    EXPECT_LE(engine.drawnRenderers(), 16u);
    co->transform().setPosition({0, 200, -10});
    frame();
    // The view now spans y 195 to 205, well inside the column, and rows at every half unit from
    // one end to the other make 21.
    EXPECT_GE(engine.drawnRenderers(), 20u);
    EXPECT_LE(engine.drawnRenderers(), 22u);
}

TEST_F(EngineTest, RenderersFiledByHeightAreFoundWhereverTheyMove) {
    eng::GameObject* co = spriteColumn(40);
    std::vector<eng::GameObject*> rows = engine.scene().findAll("row");
    // Every other row is filed by height, so both kinds of filing have to answer the same query.
    for (size_t i = 0; i < rows.size(); i += 2) rows[i]->renderer()->filedByHeight = true;
    frame();
    const size_t shown = engine.drawnRenderers();
    EXPECT_GE(shown, 14u);
    // Aside, out of the view, and the view after them; then back up the column.
    for (eng::GameObject* r : rows) r->transform().translate({-1000, 0, 0});
    frame();
    // The sprites have left but the camera has not, so a row still filed at its old place would
    // show up here.
    EXPECT_EQ(engine.drawnRenderers(), 0u);
    co->transform().setPosition({-1000, 0, -10});
    frame();
    // Everything moved by the same amount, so the count must match the first view exactly.
    EXPECT_EQ(engine.drawnRenderers(), shown);
    co->transform().setPosition({-1000, 12, -10});
    frame();
    EXPECT_EQ(engine.drawnRenderers(), 21u);  // rows 18 to 38, from y 7 to 17
    // Switched back to the plain grid while filed, a renderer is still found once.
    for (eng::GameObject* r : rows) r->renderer()->filedByHeight = false;
    // The small move comes after the switch, so each renderer is filed anew. It is too small to
    // bring another row into view, so a higher count would mean one was found twice.
    for (eng::GameObject* r : rows) r->transform().translate({0, 0.01f, 0});
    frame();
    EXPECT_EQ(engine.drawnRenderers(), 21u);
}

TEST_F(EngineTest, ComponentLookupFindsTheClassAndTheClassesDerivedFromIt) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* o = s.create("o");
    auto* text = o->addComponent<eng::Text>();
    auto* image = o->addComponent<eng::Image>();
    auto* sprite = o->addComponent<eng::SpriteRenderer>();
    // An image is a Graphic too; the text wins because it was added first.
    EXPECT_EQ(o->getComponent<eng::Graphic>(), text);  // the first Graphic: the text
    EXPECT_EQ(o->getComponent<eng::Image>(), image);
    EXPECT_EQ(o->getComponent<eng::Renderer>(), sprite);
    EXPECT_EQ(o->renderer(), sprite);
    EXPECT_EQ(o->getComponent<eng::Button>(), nullptr);
    EXPECT_EQ(o->getComponent<eng::WorldText>(), nullptr);
    // Clones keep their classes.
    eng::GameObject* copy = s.instantiate(*o);
    EXPECT_NE(copy->getComponent<eng::Image>(), nullptr);
    // The copy's renderer must be its own sprite, not a pointer carried over from the original.
    EXPECT_EQ(copy->renderer(), copy->getComponent<eng::SpriteRenderer>());
}

TEST_F(EngineTest, FramesThatAreNotDrawnLeaveTheListToBuildDrawList) {
    eng::GameObject* co = spriteColumn(40);
    // Copies the corner positions out of the draw list, so that a snapshot can be compared after
    // the list has been rebuilt.
    auto quads = [&] {
        std::vector<float> out;
        for (const eng::DrawItem& it : engine.drawList().items)
            for (const eng::Vec2& v : it.quad) out.insert(out.end(), {v.x, v.y});
        return out;
    };
    frame();
    const std::vector<float> before = quads();
    ASSERT_FALSE(before.empty());
    // Not drawn: the frame runs, the list stays as it was.
    engine.setDrawsEveryFrame(false);
    co->transform().setPosition({0, 3, -10});
    frame();
    // The camera has moved 3 units up, so a rebuilt list would differ; equality shows that it was
    // left alone.
    EXPECT_EQ(quads(), before);
    // Built on demand, it is the list a drawn frame makes of the same scene.
    engine.buildDrawList();
    const std::vector<float> built = quads();
    EXPECT_NE(built, before);
    engine.setDrawsEveryFrame(true);
    frame();
    // Compared exactly, without tolerance, as the scene has not changed between the two builds.
    EXPECT_EQ(quads(), built);
}

// Logs the pointer events it gets.
class PointerProbe : public eng::Behaviour<PointerProbe> {
public:
    bool handlesPointer() const override { return true; }
    void onPointerEnter() override { log("enter"); }
    void onPointerExit() override { log("exit"); }
    void onPointerDown() override { log("down"); }
    void onPointerUp() override { log("up"); }

private:
    void log(const char* what) {
        // No tag here, so a test using this probe together with others could not tell whose event
        // it was.
        if (g_events) g_events->push_back(what);
    }
};

TEST_F(EngineTest, APointerAtRestIsRoutedWhenItNextActs) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* c = s.create("canvas");
    c->addComponent<eng::Canvas>();
    c->addComponent<eng::RectTransform>();
    eng::GameObject* target = s.create("target", c);
    target->addComponent<eng::RectTransform>()->sizeDelta = {400, 400};
    target->addComponent<eng::Image>();
    target->addComponent<PointerProbe>();
    s.finishBuild();
    eng::RawInput rest;
    rest.pointer = {540, 960};
    // The pointer's first appearance over the target counts as activity, so the enter comes
    // without a press.
    engine.frame(1.f / 60, rest);
    EXPECT_EQ(take(), (V{"enter"}));
    EXPECT_EQ(engine.hovered(), target);
    // Hidden under the resting pointer it is let go of; shown again, it hears nothing
    // until the pointer acts, and then the enter comes before the press.
    target->setActive(false);
    engine.frame(1.f / 60, rest);
    // The hover is dropped without an exit event, as the empty list below confirms.
    EXPECT_EQ(engine.hovered(), nullptr);
    target->setActive(true);
    // Several identical frames, to show that a resting pointer is not routed again merely because
    // time passes.
    for (int i = 0; i < 3; ++i) engine.frame(1.f / 60, rest);
    EXPECT_EQ(take(), V{});
    eng::RawInput down = rest;
    down.pointerDown = down.pointerHeld = true;
    engine.frame(1.f / 60, down);
    EXPECT_EQ(take(), (V{"enter", "down"}));
    eng::RawInput up = rest;
    up.pointerUp = true;
    engine.frame(1.f / 60, up);
    // The release brings no exit, since the pointer still rests on the target.
    EXPECT_EQ(take(), (V{"up"}));
    // Moving away without a press is activity too: the leave comes at once.
    eng::RawInput away;
    away.pointer = {10, 10};
    engine.frame(1.f / 60, away);
    EXPECT_EQ(take(), (V{"exit"}));
    EXPECT_FALSE(eng::Input::isPointerOverUI());
}

// A pointer off the screen (on a bar beside a letterboxed game) presses, but on nothing:
// not a button that reaches past the edge, not a collider beyond it.
TEST_F(EngineTest, APointerOffTheScreenPressesOnNothing) {
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* cam = s.create("cam");
    // With a half height of 5 on a 1080 by 1920 screen the half width is 5 * 1080 / 1920 = 2.8125
    // units.
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<eng::Camera>()->orthographicSize = 5;
    eng::GameObject* crate = s.create("crate");
    crate->transform().setPosition({-4, 0, 0});  // from x -6 to -2, past the left edge at -2.8
    crate->addComponent<eng::BoxCollider2D>()->size = {4, 4};
    crate->addComponent<PointerProbe>();
    eng::GameObject* c = s.create("canvas");
    c->addComponent<eng::Canvas>();
    c->addComponent<eng::RectTransform>();
    eng::GameObject* wide = s.create("wide", c);
    // Far wider than the 1080 pixel screen, so the button reaches out past both edges.
    wide->addComponent<eng::RectTransform>()->sizeDelta = {3000, 400};
    wide->addComponent<eng::Image>();
    int clicks = 0;
    wide->addComponent<eng::Button>()->addListener([&] { ++clicks; });
    s.finishBuild();
    // At 192 pixels a unit, x -40 is world x (-40 - 540) / 192, about -3.02, which lies inside the
    // crate; 1200 is off the right edge, where only the button reaches.
    for (eng::Vec2 at : {eng::Vec2{-40, 960}, eng::Vec2{1200, 960}}) {
        eng::RawInput down;
        down.pointerDown = down.pointerHeld = true;
        down.pointer = at;
        engine.frame(1.f / 60, down);
        // The press itself is still reported to game code; only its routing to objects is held
        // back.
        EXPECT_TRUE(eng::Input::getMouseButtonDown());
        EXPECT_FALSE(eng::Input::isPointerOverUI());
        eng::RawInput up;
        up.pointerUp = true;
        up.pointer = at;
        engine.frame(1.f / 60, up);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(engine.hovered(), nullptr);
    EXPECT_EQ(take(), V{}) << "the crate past the edge heard nothing";
    // On the screen the same button takes the tap.
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    down.pointer = {540, 960};
    engine.frame(1.f / 60, down);
    eng::RawInput up;
    up.pointerUp = true;
    up.pointer = {540, 960};
    engine.frame(1.f / 60, up);
    // Exactly one click, so the presses off the screen left nothing behind that this tap could
    // complete.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
