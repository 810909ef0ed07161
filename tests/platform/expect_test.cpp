/*
 * Tests the misuse checks first on their own and then through the engine calls that use them. A
 * failed check either logs and lets the caller go on or stops the process, as kMisuseStops says,
 * so each of the two behaviours has a test that skips itself in the other kind of build. The
 * fixture tests hand expectMisuse a wrong call, the text it must report and, mostly, a check of
 * the state left behind. Steps within a test build on objects made by earlier steps, so their
 * order matters.
 */
#include "platform/expect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/bindings.h"
#include "platform/engine.h"
#include "platform/frame_hook.h"
#include "platform/input.h"
#include "platform/job_pool.h"
#include "platform/main_thread_queue.h"
#include "platform/notice.h"
#include "platform/platform_test_support.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_strip.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/misuse.h"

namespace {

// A caller's way with a misuse: the check, and the safe way on (-1) when it fails.
int valueAt(const std::vector<int>& v, int i) {
    // The test must come before the cast: i is signed, and size_t(-1) would be a huge index into
    // v.
    if (!TOVIK_EXPECT_INDEX(i, v.size(), "the list of values")) return -1;
    return v[size_t(i)];
}
int firstValue(const std::vector<int>& v) {
    // front() on an empty vector is undefined, so the early return has to come first.
    if (!TOVIK_EXPECT(!v.empty(), "an empty list of values")) return -1;
    return v.front();
}

TEST(Expect, TheFunctionIsNamedWithoutReturnTypeParametersOrTheEngineNamespace) {
    // The rows hold signatures as compilers spell them, and two spellings of one function must
    // give one name. A return type may hold spaces and commas, as in std::map<std::string, int>, a
    // lambda is named by the function around it, and the first parentheses of operator() belong to
    // the name.
    struct Case {
        const char* pretty;
        const char* name;
    } cases[] = {
        {"void eng::Scene::destroy(eng::GameObject*)", "Scene::destroy"},
        {"void eng::Scene::destroy(eng::GameObject *)", "Scene::destroy"},  // clang
        {"const eng::SpriteStrip::Piece& eng::SpriteStrip::piece(size_t) const", "SpriteStrip::piece"},
        {"T* eng::GameObject::get() const [with T = eng::Button]", "GameObject::get"},
        {"std::map<std::string, int> eng::Store::all()", "Store::all"},
        {"eng::Scene::load()::<lambda()>", "Scene::load"},
        {"bool eng::{anonymous}::check(int)", "{anonymous}::check"},
        {"bool eng::(anonymous namespace)::check(int)", "{anonymous}::check"},  // clang
        {"void Foo::operator()(int) const", "Foo::operator()"},
        {"int main()", "main"},
        {"void SaveSystem::SaveBuildings(const City&)", "SaveSystem::SaveBuildings"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::functionName(c.pretty), c.name) << c.pretty;
}

TEST(Expect, TheMessageIsMadeOnlyWhenTheCheckFails) {
    // Counts the runs of the lambda. Both checks below pass, so a count above 0 would mean that
    // the message argument is evaluated before the outcome is known.
    int made = 0;
    auto message = [&] {
        ++made;
        return std::string("never");
    };
    EXPECT_TRUE(TOVIK_EXPECT(true, message()));
    EXPECT_TRUE(TOVIK_EXPECT_INDEX(2, 3, message()));
    EXPECT_EQ(made, 0);
    // The index keeps its sign in the text: -1 is not shown as the large number it becomes when
    // converted to unsigned.
    EXPECT_EQ(eng::indexText(-1, 3), "index -1 (size 3)");
    EXPECT_FALSE(eng::indexInRange(-1, 3));
    // An index equal to the size is already out of range. The mixed types here and below show that
    // signed and unsigned arguments can be compared.
    EXPECT_FALSE(eng::indexInRange(size_t(3), 3));
    EXPECT_TRUE(eng::indexInRange(0u, 1));
}

TEST(Expect, AReleaseBuildLogsEachPlaceOnceAndTheCallerGoesOn) {
    // A failed check would end the whole test process in such a build, so the test has to leave
    // before the first bad call.
    if (eng::kMisuseStops) GTEST_SKIP() << "a debug build stops at a misuse";
    eng::test::LogCapture log;
    const std::vector<int> v{10, 20, 30};
    EXPECT_EQ(valueAt(v, 5), -1);
    EXPECT_EQ(valueAt(v, -1), -1);  // the same place: not logged again
    EXPECT_EQ(valueAt(v, 1), 20);
    EXPECT_EQ(firstValue({}), -1);
    const std::vector<std::string> lines = log.lines();
    // Three calls fail but two lines are expected: valueAt(v, 5) and valueAt(v, -1) fail at the
    // same check, and firstValue({}) at another.
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with this text. The line number is left out of the comparison, but the path has to
    // match this file's.
    EXPECT_EQ(lines[0].rfind("misuse in {anonymous}::valueAt (tests/platform/expect_test.cpp:", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("): the list of values: index 5 (size 3)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("{anonymous}::firstValue"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("): an empty list of values"), std::string::npos) << lines[1];
}

// EXPECT_DEATH runs its block in a child process, so switching the log off stderr there does not
// reach this one. The expected text is a regular expression, hence the escaped braces, parentheses
// and dots.
TEST(ExpectDeathTest, ADebugBuildStopsAtAMisuseAfterSayingIt) {
    if (!eng::kMisuseStops) GTEST_SKIP() << "a release build logs a misuse and goes on";
    const std::vector<int> v{10, 20, 30};
    EXPECT_EQ(valueAt(v, 2), 30);
    // Said on stderr even where the log is kept off it.
    EXPECT_DEATH(
        {
            eng::setLogToStderr(false);
            valueAt(v, 5);
        },
        "misuse in \\{anonymous\\}::valueAt \\(tests/platform/expect_test\\.cpp:[0-9]+\\): the list of "
        "values: "
        "index 5 \\(size 3\\)");
}

// --- The engine's misuses --------------------------------------------------------------

class EngineMisuseDeathTest : public ::testing::Test {
protected:
    eng::Scene& scene() { return engine.scene(); }
    // Googletest builds a new fixture for each test, so objects made in one scene are not seen by
    // the next test.
    eng::Engine engine;
};

// Calls a function from its update, once.
class Caller : public eng::Behaviour<Caller> {
public:
    std::function<void()> call;
    bool ticks() const override { return true; }
    void update() override {
        // The exchange empties call before f runs, so an update entered again from inside f finds
        // nothing to call and cannot recurse. The local f also keeps the function alive while it
        // runs, even if it destroys this component.
        if (auto f = std::exchange(call, nullptr)) f();
    }
};

TEST_F(EngineMisuseDeathTest, ParentsThatWouldBreakTheTreeAreRefused) {
    // Builds the chain a, b, c, each under the one before, so that putting a under c would close a
    // loop.
    eng::GameObject* a = scene().create("a");
    eng::GameObject* b = scene().create("b", a);
    eng::GameObject* c = scene().create("c", b);
    eng::GameObject* row = scene().createTemplate("row");
    expectMisuse([&] { a->setParent(a); }, "\"a\" cannot be its own parent",
                 [&] { EXPECT_EQ(a->parent(), nullptr); });
    expectMisuse([&] { a->setParent(c); }, "\"a\" cannot go under \"a/b/c\", which is inside it",
                 [&] {
                     EXPECT_EQ(a->parent(), nullptr);
                     EXPECT_EQ(c->parent(), b);
                 });
    // Only the parent is refused: "d" is still created, at the top level.
    expectMisuse([&] { scene().create("d", row); }, "\"d\" cannot go under the template \"row\"",
                 [&] { EXPECT_EQ(scene().find("d")->parent(), nullptr); });
    expectMisuse([&] { row->setParent(b); }, "\"row\", a template, cannot go under the live object \"a/b\"",
                 [&] { EXPECT_EQ(row->parent(), nullptr); });
}

TEST_F(EngineMisuseDeathTest, TheSceneAndTheFrameAreNotRunFromInsideThemselves) {
    scene().load();
    eng::GameObject* row = scene().createTemplate("row");
    auto* caller = scene().create("caller")->addComponent<Caller>();
    // A first frame with call still empty, so this update does nothing.
    engine.frame(1.f / 60, {});
    // The frame in the follow-up gives a destruction put off until later the chance to happen; the
    // template must still be usable after it.
    expectMisuse([&] { scene().destroy(row); }, "the template \"row\" lives until the next load",
                 [&] {
                     engine.frame(1.f / 60, {});
                     EXPECT_NE(scene().instantiate(*row), nullptr);
                 });
    const int loads = scene().loadCount();
    // The load is reached through frame, update and call. It is refused at that moment but not
    // lost: the count rises by exactly one.
    expectMisuse(
        [&] {
            caller->call = [&] { scene().load(); };
            engine.frame(1.f / 60, {});
        },
        "a load while the scene is updating (ask for requestReload)",
        [&] { EXPECT_EQ(scene().loadCount(), loads + 1); });  // at the end of that frame
    // The load may have taken the first Caller with it, so the old pointer is not used again.
    caller = scene().create("caller")->addComponent<Caller>();
    engine.frame(1.f / 60, {});
    const long frames = eng::Time::frameCount();
    // The outer frame counts as one and the refused inner frame adds nothing, hence frames + 1.
    expectMisuse(
        [&] {
            caller->call = [&] { engine.frame(1.f / 60, {}); };
            engine.frame(1.f / 60, {});
        },
        "a frame from inside a frame", [&] { EXPECT_EQ(eng::Time::frameCount(), frames + 1); });
}

TEST_F(EngineMisuseDeathTest, ComponentsCalledWrongNameTheirObject) {
    eng::GameObject* strip = scene().create("strip", scene().create("tower"));
    auto* pieces = strip->addComponent<eng::SpriteStrip>();
    pieces->add({0, 0, 100, 50}, {0, 0, 0}, {1, 1});
    // The follow-up repeats the bad call on purpose to look at what it returns: a piece whose rect
    // has no width, though the strip holds just one piece.
    expectMisuse([&] { pieces->piece(3); }, "piece of the strip on \"tower/strip\": index 3 (size 1)",
                 [&] { EXPECT_EQ(pieces->piece(3).rect.w, 0); });
    eng::GameObject* hero = scene().create("hero", scene().create("tower"));
    auto* animator = hero->addComponent<eng::Animator>();
    auto frame = eng::Sprite::whole(std::make_shared<eng::Texture>(4, 4));
    animator->addState("walk", {{frame}, 8, true});
    // This has to run before the SpriteRenderer is added below; the same call then succeeds, which
    // shows that the missing renderer was the reason for the refusal.
    expectMisuse([&] { animator->play("walk"); },
                 "the animator on \"tower/hero\" has no SpriteRenderer to show its frames");
    auto* sprite = hero->addComponent<eng::SpriteRenderer>();
    animator->play("walk");
    EXPECT_EQ(sprite->sprite(), frame);
    // An unknown state leaves the animator in the one it had.
    expectMisuse([&] { animator->play("run"); }, "the animator on \"tower/hero\" has no state \"run\"",
                 [&] { EXPECT_EQ(animator->current(), "walk"); });
    auto* button = strip->addComponent<eng::Button>();
    expectMisuse([&] { button->bind(""); }, "the button \"tower/strip\" is bound to no operation",
                 [&] { EXPECT_EQ(button->listenerCount(), 0u); });
    // Woken at once, without the card and the text its builder would give it.
    expectMisuse([&] { scene().create("notice")->addComponent<eng::Notice>(); },
                 "the notice on \"notice\" has no card and no text");
}

TEST_F(EngineMisuseDeathTest, RegistriesAndQueuesRefuseWhatCannotRun) {
    // Registers one operation, so that the lookup of "og" fails by its name and not because
    // nothing was added.
    eng::Bindings::add("go", [] {});
    expectMisuse([] { eng::Bindings::invoke("og", std::nullopt); }, "no operation named \"og\"");
    expectMisuse([] { eng::Bindings::addInt("", [](int) {}); }, "an operation needs a name",
                 [] { EXPECT_FALSE(eng::Bindings::has("")); });
    // Calling an empty std::function throws, so it is turned away when added, before anything can
    // invoke it.
    expectMisuse([] { eng::Bindings::add("empty", std::function<void()>()); },
                 "operation \"empty\" is given nothing to run",
                 [] { EXPECT_FALSE(eng::Bindings::has("empty")); });
    expectMisuse([] { EXPECT_FALSE(eng::Input::getButtonDown("Fire")); },
                 "there is no button named \"Fire\" (the one button is \"Jump\")");
    // Hooks may be registered already, so the test compares with the count taken beforehand, not
    // with zero.
    const size_t hooks = eng::frameHooks().size();
    expectMisuse([] { eng::addFrameHook(nullptr); }, "a null hook",
                 [&] { EXPECT_EQ(eng::frameHooks().size(), hooks); });
    eng::MainThreadQueue queue;
    expectMisuse([&] { queue.post(nullptr); }, "an empty action", [&] { EXPECT_EQ(queue.pending(), 0u); });
    eng::JobPool pool(0);
    eng::JobPtr job;
    // Even a refused submit hands back a job that is not null, and finish() completes it, so a
    // caller holding it is not left waiting. The variable sits outside the lambdas because both
    // use it.
    expectMisuse([&] { job = pool.submit(nullptr); }, "a job with no work",
                 [&] {
                     job->finish();
                     EXPECT_TRUE(job->done());
                 });
}

}  // namespace
