/*
 * Runs short text scripts against a small scene and checks which frames, pointer events and exit
 * statuses come out. A script is parsed, then stepped into one raw input per frame, which the
 * engine turns into events on buttons and world objects. The buttons' operations write to an
 * in-memory store and probes count the events, so a test can compare what was asked with what
 * arrived. Engine, store and scene last for a whole test, so counts add up over several runs
 * within it. Other cases cover the state listing and the output files written at the end.
 */
#include "app/lib/headless_driver.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/bindings.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/key_value_store.h"
#include "platform/physics.h"
#include "platform/platform_test_support.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/misuse.h"

namespace app {
namespace {

// Counts the pointer events that reach its object.
class PointerProbe : public eng::Behaviour<PointerProbe> {
public:
    // A press and release on the same object should raise downs, ups and clicks by one each, while
    // drags grows with each frame the pointer is held.
    int downs = 0, drags = 0, ups = 0, clicks = 0;
    void onPointerDown() override { ++downs; }
    void onPointerDrag() override { ++drags; }
    void onPointerUp() override { ++ups; }
    void onPointerClick() override { ++clicks; }
};

// A camera, a canvas of buttons (shown, hidden, off screen, covered) and world objects.
class HeadlessDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh store for each test makes the counters start from zero; the operations below
        // look the store up when they run, not when they are added.
        eng::setStore(std::make_shared<eng::MemoryStore>());
        // The operations write the store; they go with the engine, as the store does.
        for (const char* op : {"test.count", "test.pick", "test.hidden", "test.far", "test.dup"})
            eng::Bindings::add(op, [name = std::string(op)](std::optional<int> a) {
                // Each operation keeps two numbers: how often it ran, under its own name, and its
                // latest argument under ".arg", with -1 for none. After a single "press test.pick
                // 2" the store has test.pick = 1 and test.pick.arg = 2.
                eng::store().setInt(name, eng::store().getInt(name) + 1);
                eng::store().setInt(name + ".arg", a.value_or(-1));
            });
        // The size given to init matters to the tests: a tap without coordinates is expected at
        // (270, 480), half of 540 by 960, and the screenshot must have the full size.
        std::string error;
        ASSERT_TRUE(backend.init(540, 960, error)) << error;
        engine.scene().setBuilder([](eng::Scene& s) { build(s); });
        engine.scene().load();
    }

    // Every button gets the same 300 by 150 size, so the positions passed in decide what overlaps.
    // Pick1 and Pick2 are 600 apart and leave a gap of 300 between their edges.
    static eng::GameObject* button(eng::Scene& s, eng::GameObject* parent, const char* name, const char* op,
                                   std::optional<int> arg, eng::Vec2 pos) {
        eng::GameObject* o = s.create(name, parent);
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->sizeDelta = {300, 150};
        rt->anchoredPosition = pos;
        o->addComponent<eng::Image>();
        o->addComponent<eng::Button>()->bind(op, arg);
        o->addComponent<PointerProbe>();
        return o;
    }
    static void build(eng::Scene& s) {
        eng::GameObject* cam = s.create("Main Camera");
        cam->transform().setPosition({0, 0, -10});
        // With 5 as half the view's height, half the width is 5 * 540 / 960, about 2.8. Crate at x
        // = 1.5 is therefore in view, and Faraway at x = 100 is far outside it.
        cam->addComponent<eng::Camera>()->orthographicSize = 5;
        eng::GameObject* canvas = s.create("Canvas");
        canvas->addComponent<eng::Canvas>();
        button(s, canvas, "Count", "test.count", std::nullopt, {0, -600});
        button(s, canvas, "Pick1", "test.pick", 1, {-300, 300});
        button(s, canvas, "Pick2", "test.pick", 2, {300, 300});
        button(s, canvas, "Hidden", "test.hidden", std::nullopt, {0, 0})->setActive(false);
        button(s, canvas, "Far", "test.far", std::nullopt, {3000, 0});
        // Two buttons for one operation; a panel covers the first.
        button(s, canvas, "DupCovered", "test.dup", 1, {0, 600});
        button(s, canvas, "DupFree", "test.dup", 2, {0, 800});
        // Created after both buttons, at DupCovered's position and larger by 50 on the left and
        // right and 25 above and below, so no edge of that button sticks out. DupFree sits 200
        // higher; half heights of 100 and 75 leave 25 between it and the cover.
        eng::GameObject* cover = s.create("Cover", canvas);
        auto* crt = cover->addComponent<eng::RectTransform>();
        crt->sizeDelta = {400, 200};
        crt->anchoredPosition = {0, 600};
        cover->addComponent<eng::Image>();
        // World objects: one under a collider, one far away.
        eng::GameObject* crate = s.create("Crate");
        crate->transform().setPosition({1.5f, -1, 0});
        crate->addComponent<eng::BoxCollider2D>()->pointerOnly = true;
        crate->addComponent<PointerProbe>();
        s.create("Faraway")->transform().setPosition({100, 0, 0});
    }

    // Dereferences without a check, so the name must belong to an object that was given a probe:
    // one of the buttons or Crate, not Cover or Faraway.
    PointerProbe& probe(const std::string& name) {
        return *engine.scene().findAny(name)->getComponent<PointerProbe>();
    }
    // Parses into the shared `script`, replacing the one before, but keeps the engine and store as
    // the last run left them. A test that calls this twice must expect the sum of both runs.
    // Without `frames` the script's own length decides.
    RunResult run(const std::string& text, std::optional<long> frames = std::nullopt,
                  ScriptRunner::GameVerb verb = nullptr) {
        std::string error;
        EXPECT_TRUE(parseScript(text, script, error)) << error;
        return runFrames(engine, backend, &script, frames, verb);
    }
    // The inputs a script gives, frame by frame, without running the frames.
    std::vector<eng::RawInput> inputs(const std::string& text) {
        std::string error;
        EXPECT_TRUE(parseScript(text, script, error)) << error;
        ScriptRunner runner(engine, backend, script, nullptr);
        std::vector<eng::RawInput> out;
        // The same input goes back into each call, so whatever a step leaves untouched carries
        // over to the next frame. The limit of 100 ends the loop even for a script that keeps
        // giving frames.
        eng::RawInput in;
        while (out.size() < 100 && runner.next(in) == ScriptRunner::Step::Frame) out.push_back(in);
        return out;
    }
    int stored(const std::string& key) { return eng::store().getInt(key); }

    eng::Engine engine;
    eng::HeadlessBackend backend;
    Script script;
};

// What one frame's input should hold. The press frame has both down and held set, and the release
// frame has up without held.
struct Expect {
    bool down, held, up;
    eng::Vec2 at;
};
void expectInputs(const std::vector<eng::RawInput>& got, const std::vector<Expect>& want) {
    // Has to be an ASSERT: with lengths that differ, the loop below would index past the end of
    // `want`. It returns from this helper and not from the test.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].pointerDown, want[i].down) << "frame " << i;
        EXPECT_EQ(got[i].pointerHeld, want[i].held) << "frame " << i;
        EXPECT_EQ(got[i].pointerUp, want[i].up) << "frame " << i;
        EXPECT_EQ(got[i].pointer, want[i].at) << "frame " << i;
    }
}

TEST_F(HeadlessDriverTest, PointerVerbsPressThenRelease) {
    const eng::Vec2 centre{270, 480}, p{10, 20};
    // tap: down this frame, up the next; wait: nothing, the pointer stays where it was.
    expectInputs(inputs("tap\nwait 2\ntap 10 20\n"), {{true, true, false, centre},
                                                      {false, false, true, centre},
                                                      {false, false, false, centre},
                                                      {false, false, false, centre},
                                                      {true, true, false, p},
                                                      {false, false, true, p}});
    // hold N: held for N frames, released on the next.
    eng::Rect r = engine.scene().find("Count")->getComponent<eng::RectTransform>()->screenRect();
    // Press and hold aim at the middle of the button's rectangle on screen, so the expected point
    // is worked out from the laid-out rectangle instead of being written as fixed numbers.
    eng::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    expectInputs(
        inputs("hold test.count 3\n"),
        {{true, true, false, c}, {false, true, false, c}, {false, true, false, c}, {false, false, true, c}});
    // Neither "wait 0" nor a screenshot takes a frame, so the script finishes before it has given
    // any input.
    EXPECT_TRUE(inputs("wait 0\nscreenshot " + std::string("/dev/null") + "\n").empty());
}

TEST_F(HeadlessDriverTest, PressAndHoldReachTheButtonOfTheOperation) {
    RunResult res = run("press test.count\npress test.pick 2\nhold test.count 4\npress test.pick true\n");
    EXPECT_EQ(res.status, kExitOk) << res.message;
    // A press costs two frames, down and up, and a hold of N costs N + 1: 2 + 2 + 5 + 2 = 11.
    EXPECT_EQ(res.frames, 2 + 2 + 5 + 2);
    // The press and the hold each end in a release on the button, so a hold counts as a click too.
    EXPECT_EQ(stored("test.count"), 2);
    EXPECT_EQ(stored("test.pick"), 2);
    EXPECT_EQ(stored("test.pick.arg"), 1);  // true is 1: the last press went to Pick1
    EXPECT_EQ(probe("Pick2").clicks, 1);
    EXPECT_EQ(probe("Pick1").clicks, 1);
    PointerProbe& count = probe("Count");
    EXPECT_EQ(count.downs, 2);
    EXPECT_EQ(count.clicks, 2);
    EXPECT_EQ(count.drags, 1 + 4);  // a tap drags on its press frame, a hold on each held frame
}

TEST_F(HeadlessDriverTest, PressPrefersTheButtonNothingCovers) {
    RunResult res = run("press test.dup\n");
    EXPECT_EQ(res.status, kExitOk) << res.message;
    // The argument tells the two buttons apart: 2 is DupFree, although DupCovered was created
    // first.
    EXPECT_EQ(stored("test.dup.arg"), 2);
    EXPECT_EQ(probe("DupCovered").downs, 0);
}

TEST_F(HeadlessDriverTest, PressOfACoveredButtonStopsTheRunNamingTheCover) {
    // With the argument 1 just DupCovered matches, so the runner cannot switch to the free button
    // as it does for a bare "press test.dup".
    for (const char* line : {"press test.dup 1", "hold test.dup 1 4"}) {
        RunResult res = run("wait 1\n" + std::string(line) + "\n");
        EXPECT_EQ(res.status, kExitNotShown) << line;
        // The one frame is from "wait 1"; a step that fails gives no frame of its own.
        EXPECT_EQ(res.frames, 1) << line;
        EXPECT_NE(res.message.find("'DupCovered', is covered by 'Cover'"), std::string::npos) << res.message;
    }
    EXPECT_EQ(stored("test.dup"), 0);
    EXPECT_EQ(probe("DupCovered").downs, 0);
}

TEST_F(HeadlessDriverTest, TargetsThatAreNotShownStopTheRunWithStatus3) {
    struct Case {
        std::string line;
        std::string says;
    };
    const Case cases[] = {
        {"press test.hidden", "'Hidden', is not shown"},
        {"press test.far", "'Far', is off screen"},
        {"press test.nothing", "no shown button"},
        {"press test.pick 3", "no shown button"},
        {"hold test.hidden 5", "'Hidden'"},
        {"tapat Hidden", "'Hidden' is not shown"},
        {"tapat Far", "'Far' is off screen"},
        {"tapat Faraway", "'Faraway' is off screen"},
        {"holdat Nobody 3", "no object named 'Nobody'"},
    };
    for (const Case& c : cases) {
        RunResult res = run("wait 1\n\n" + c.line + "\nwait 5\n");
        EXPECT_EQ(res.status, kExitNotShown) << c.line;
        EXPECT_EQ(res.frames, 1) << c.line;
        // rfind with position 0 can match at the very start alone, so this is a starts-with test.
        EXPECT_EQ(res.message.rfind("line 3: '" + c.line + "': ", 0), 0u) << res.message;
        EXPECT_NE(res.message.find(c.says), std::string::npos) << res.message;
    }
    EXPECT_EQ(stored("test.hidden"), 0);
}

TEST_F(HeadlessDriverTest, TapAtFindsUiAndWorldObjects) {
    RunResult res = run("tapat Pick1\nholdat Crate 3\n");
    EXPECT_EQ(res.status, kExitOk) << res.message;
    EXPECT_EQ(stored("test.pick.arg"), 1);
    PointerProbe& crate = probe("Crate");
    EXPECT_EQ(crate.downs, 1);
    EXPECT_EQ(crate.drags, 3);
    EXPECT_EQ(crate.clicks, 1);
    // The pointer went to the crate's position on screen.
    eng::Vec2 at = eng::Camera::main()->worldToScreen({1.5f, -1, 0});
    // The pointer stays where the hold released it, so it can still be read after the run.
    EXPECT_NEAR(eng::Input::mousePosition().x, at.x, 0.01);
    EXPECT_NEAR(eng::Input::mousePosition().y, at.y, 0.01);
}

TEST_F(HeadlessDriverTest, FramesDefaultToTheScriptOrSixtyAndCanCutItShort) {
    // Five idle frames plus two for the tap.
    EXPECT_EQ(run("wait 5\ntap\n").frames, 7);
    EXPECT_EQ(runFrames(engine, backend, nullptr, std::nullopt, nullptr).frames, kDefaultHeadlessFrames);
    EXPECT_EQ(runFrames(engine, backend, nullptr, 4, nullptr).frames, 4);
    // Longer than the script: idle frames after it.
    RunResult longer = run("press test.count\n", 10);
    EXPECT_EQ(longer.frames, 10);
    EXPECT_EQ(stored("test.count"), 1);
    // Shorter: the rest is not run, but a screenshot right at the cut still is.
    eng::test::TempDir dir;
    // The limit is reached right after the wait. The screenshot needs no frame and is still taken,
    // while the press would need a fourth and is dropped, so the stored count keeps its 1 from the
    // run before.
    RunResult cut = run("wait 3\nscreenshot " + dir.file("a.png") + "\npress test.count\n", 3);
    EXPECT_EQ(cut.frames, 3);
    EXPECT_EQ(stored("test.count"), 1);
    EXPECT_TRUE(std::ifstream(dir.file("a.png")).good());
    // quit ends the run where it stands, even with frames to go.
    EXPECT_EQ(run("wait 2\nquit\npress test.count\n", 50).frames, 2);
    EXPECT_EQ(stored("test.count"), 1);
}

TEST_F(HeadlessDriverTest, GameVerbsRunUntilTheySayDone) {
    std::vector<int> calls;
    // The runner calls this once per frame with a frame number that starts at 0 for the command. A
    // word it does not know returns the step with its default status, which the runner reports as
    // an unknown command.
    auto verb = [&](eng::Engine&, const std::vector<std::string>& w, int frame, eng::RawInput& in) {
        content::VerbStep st;
        if (w[0] == "drill") {
            calls.push_back(frame);
            in.jumpPressed = frame == 1;
            st.status = frame < 2 ? content::VerbStep::Running : content::VerbStep::Done;
        } else if (w[0] == "explode") {
            st.status = content::VerbStep::Failed;
            st.message = "the tower fell";
        }
        return st;
    };
    RunResult ok = run("drill\nwait 1\n", std::nullopt, verb);
    EXPECT_EQ(ok.status, kExitOk) << ok.message;
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ok.frames, 3 + 1);  // each call gets its frame, the one that says done too

    RunResult unknown = run("wait 1\n# x\nfly high\n", std::nullopt, verb);
    EXPECT_EQ(unknown.status, kExitUsage);
    EXPECT_EQ(unknown.message, "line 3: unknown command 'fly'");

    RunResult failed = run("explode now\n", std::nullopt, verb);
    EXPECT_EQ(failed.status, kExitNotShown);
    EXPECT_EQ(failed.message, "line 1: 'explode now': the tower fell");
}

using HeadlessDriverDeathTest = HeadlessDriverTest;

TEST_F(HeadlessDriverDeathTest, AScriptThatStoppedIsNotRunOn) {
    for (const auto& [text, step, how] :
         {std::tuple{"quit\n", ScriptRunner::Step::Quit, "quit at line 1"},
          std::tuple{"wait 1\npress test.hidden\n", ScriptRunner::Step::Fail, "failed at line 2"}}) {
        std::string error;
        ASSERT_TRUE(parseScript(text, script, error)) << error;
        // The runner is stepped by hand here, because runFrames does not hand back its runner to
        // be called again after the stop.
        ScriptRunner runner(engine, backend, script, nullptr);
        eng::RawInput in;
        while (runner.next(in) == ScriptRunner::Step::Frame) engine.frame(1.f / 60, in);
        // Asking for another step after a quit or a failure is misuse, and the message has to name
        // the line that stopped the script. The last lambda expects such a call to give the same
        // stop again and not to move on to a later command.
        expectMisuse([&] { runner.next(in); }, std::string("the script has stopped: it ") + how,
                     [&] { EXPECT_EQ(runner.next(in), step); });
    }
}

TEST_F(HeadlessDriverTest, StateListsStoreAndShownButtons) {
    run("press test.pick 2\n");
    nlohmann::json j = stateJson(7, {{"mine", 1}});
    EXPECT_EQ(j["frame"], 7);
    EXPECT_EQ(j["store"]["test.pick"], 1);
    EXPECT_EQ(j["store"]["test.pick.arg"], 2);
    EXPECT_EQ(j["game"]["mine"], 1);
    std::vector<std::string> names;
    // The list follows the order in which the buttons were created, and the index checks below
    // rely on that: 0 is Count and 2 is Pick2.
    for (const auto& b : j["shown"]) names.push_back(b["name"].get<std::string>());
    // Hidden and off-screen buttons are left out, covered ones are shown.
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "Pick1", "Pick2", "DupCovered", "DupFree"}));
    EXPECT_EQ(j["shown"][0]["op"], "test.count");
    // A button bound without an argument is listed with a null, so it can be told from one bound
    // to 0.
    EXPECT_TRUE(j["shown"][0]["arg"].is_null());
    EXPECT_EQ(j["shown"][2]["arg"], 2);
}

TEST_F(HeadlessDriverTest, OutputsAreWrittenAtExit) {
    eng::test::TempDir dir;
    Options o;
    o.screenshot = dir.file("shot.png");
    o.state = dir.file("state.json");
    // No frame run yet: one is drawn for the screenshot.
    std::string why;
    ASSERT_TRUE(writeOutputs(engine, backend, o, 0, why)) << why;
    int w = 0, h = 0, comp = 0;
    // Reads just the image's header, which is enough to get the size without decoding the picture.
    ASSERT_TRUE(stbi_info(o.screenshot.c_str(), &w, &h, &comp));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::ifstream in(o.state);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << text.str();
    EXPECT_EQ(j["frame"], 0);
    EXPECT_TRUE(j.contains("store") && j.contains("shown") && j.contains("game"));

    // The parent folders do not exist, so both writes fail. The message must name both files, so a
    // failed screenshot may not stop the attempt to write the state.
    o.screenshot = dir.file("no/such/dir/shot.png");
    o.state = dir.file("no/such/dir/state.json");
    eng::test::LogCapture quiet;
    EXPECT_FALSE(writeOutputs(engine, backend, o, 0, why));
    EXPECT_NE(why.find("shot.png"), std::string::npos) << why;
    EXPECT_NE(why.find("state.json"), std::string::npos) << why;
}

}  // namespace
}  // namespace app
