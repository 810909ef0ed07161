/*
 * Builds small scenes with rightly and wrongly bound buttons and compares the reported problems,
 * word for word and in order, with the expected sentences. The fixture registers four operations
 * before a test, the scene's builder creates the objects, and load() runs that builder. Some tests
 * then ask wiringProblems for the list; the last two call checkWiring inside the builder, where a
 * release build turns a mistake into the build error and a debug build asserts.
 */
#include "platform/wiring_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/bindings.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform_test_support.h"
#include "support/build_kind.h"

namespace {

using V = std::vector<std::string>;

// One operation of each kind of argument.
void registerOps() {
    // The four differ in the arguments they accept: "go" none, "pick" an int, "toggle" 0 or 1, and
    // "either" a call with or without an int.
    eng::Bindings::add("go", [] {});
    eng::Bindings::addInt("pick", [](int) {});
    eng::Bindings::addBool("toggle", [](bool) {});
    eng::Bindings::add("either", [](std::optional<int>) {});
}

// An unknown operation or a wrong argument can be bound here as well; the mistake comes out when
// the wiring is checked.
eng::GameObject* button(eng::GameObject* parent, const std::string& name, const std::string& op,
                        std::optional<int> arg) {
    eng::GameObject* o = parent->scene()->create(name, parent);
    o->addComponent<eng::RectTransform>();
    o->addComponent<eng::Button>()->bind(op, arg);
    return o;
}

class WiringCheckTest : public ::testing::Test {
protected:
    void SetUp() override { registerOps(); }
    // A canvas with a shown "menu" screen and a hidden "shop" one, holding `buttons`.
    void build(std::function<void(eng::GameObject* menuBox, eng::GameObject* shop)> buttons) {
        // The builder is stored in the scene and runs again at a reload, after build() has
        // returned, so it holds its own copy of buttons.
        engine.scene().setBuilder([buttons](eng::Scene& s) {
            eng::GameObject* canvas = s.create("Canvas");
            canvas->addComponent<eng::Canvas>();
            eng::GameObject* menu = s.create("menu", canvas);
            eng::GameObject* box = s.create("box", menu);
            eng::GameObject* shop = s.create("shop", canvas);
            shop->setActive(false);
            buttons(box, shop);
        });
        engine.scene().load();
    }
    eng::Engine engine;
};

// The screen in a message is the object right below the canvas, not the button's direct parent.
// Case 6 binds "og" to b6 inside box and gives: button "b6" on screen "menu" (Canvas/menu/box/b6):
// no operation named "og".
TEST_F(WiringCheckTest, EveryMistakenButtonIsNamedWithItsScreenAndPath) {
    struct Case {
        const char* op;
        std::optional<int> arg;
        const char* problem;  // empty: the call is right
    } cases[] = {
        {"go", std::nullopt, ""},
        {"pick", 4, ""},
        {"toggle", 0, ""},
        {"toggle", 1, ""},
        {"either", std::nullopt, ""},
        {"either", 9, ""},
        {"og", std::nullopt, "no operation named \"og\""},
        {"go", 3, "operation \"go\" takes no argument, given 3"},
        {"pick", std::nullopt, "operation \"pick\" takes an int, given none"},
        {"toggle", 7, "operation \"toggle\" takes a bool (0 or 1), given 7"},
        {"toggle", std::nullopt, "operation \"toggle\" takes a bool (0 or 1), given none"},
    };
    V want;
    build([&](eng::GameObject* box, eng::GameObject*) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            std::string name = "b" + std::to_string(i);
            button(box, name, cases[i].op, cases[i].arg);
            // A right call adds nothing to want, so the exact comparison at the end also fails if
            // one of the six right buttons is reported.
            if (*cases[i].problem)
                want.push_back("button \"" + name + "\" on screen \"menu\" (Canvas/menu/box/" + name +
                               "): " + cases[i].problem);
        }
    });
    EXPECT_EQ(eng::wiringProblems(engine.scene()), want);
}

TEST_F(WiringCheckTest, HiddenScreensAndButtonsOnTheRootAreCheckedToo) {
    build([](eng::GameObject*, eng::GameObject* shop) {
        button(shop, "buy", "bye", std::nullopt);
        // The parent of shop is the canvas itself. With no screen object in between, the canvas is
        // named as the screen.
        button(shop->parent(), "loose", "go", 1);
        // This button has a listener but no bound operation, and it must not show up among the
        // problems.
        shop->scene()->create("listenerOnly")->addComponent<eng::Button>()->addListener([] {});
    });
    EXPECT_EQ(eng::wiringProblems(engine.scene()),
              (V{"button \"buy\" on screen \"shop\" (Canvas/shop/buy): no operation named \"bye\"",
                 "button \"loose\" on screen \"Canvas\" (Canvas/loose): operation \"go\" takes no argument, "
                 "given 1"}));
}

TEST_F(WiringCheckTest, ObjectsThatCodeLooksUpMustExistShownOrHidden) {
    eng::expectObject("Events", "operation EventsReplayLevel");
    // The shop exists but is inactive, so its absence from the result shows that hidden objects
    // count as found.
    eng::expectObject("shop", "the shop's operations");
    build([](eng::GameObject*, eng::GameObject*) {});
    EXPECT_EQ(eng::wiringProblems(engine.scene()),
              (V{"object \"Events\" is missing (operation EventsReplayLevel looks it up by name)"}));
}

TEST_F(WiringCheckTest, AMistakeBecomesTheBuildErrorAndAReloadLogsIt) {
    if (kAssertsOn) GTEST_SKIP() << "a debug build asserts instead";
    eng::test::LogCapture log;
    // The builder adds one result per load, so the three loads below leave three entries.
    std::vector<bool> passed;
    engine.scene().setBuilder([&](eng::Scene& s) {
        button(s.create("Canvas"), "b", "og", std::nullopt);
        passed.push_back(eng::checkWiring(s));
    });
    const std::string want =
        "wiring: button \"b\" on screen \"Canvas\" (Canvas/b): no operation named \"og\"";
    engine.scene().load();
    EXPECT_EQ(engine.scene().buildError(), want);
    EXPECT_TRUE(log.lines().empty());  // start-up reports the build error itself
    engine.scene().load();
    EXPECT_EQ(engine.scene().buildError(), want);  // the first load's reasons went with it
    EXPECT_EQ(log.lines(), V{want});
    // The builder stays as it was; registering the missing name is enough to make the third load
    // pass.
    eng::Bindings::add("og", [] {});
    engine.scene().load();
    EXPECT_EQ(engine.scene().buildError(), "");
    EXPECT_EQ(passed, (std::vector<bool>{false, false, true}));
}

using WiringCheckDeathTest = WiringCheckTest;

TEST_F(WiringCheckDeathTest, ADebugBuildAssertsAfterSayingWhy) {
    if (!kAssertsOn) GTEST_SKIP() << "a release build reports the mistake instead";
    engine.scene().setBuilder([](eng::Scene& s) {
        button(s.create("Canvas"), "b", "og", std::nullopt);
        eng::checkWiring(s);
    });
    // The load runs in a child process, so the assert doesn't end the test program. The text is
    // matched as a pattern against the error output, so part of the message is enough.
    EXPECT_DEATH(engine.scene().load(), "no operation named \"og\"");
}

}  // namespace
