#include <set>
#include <string>
#include <vector>

#include "platform/wiring_check.h"
#include "support/build_kind.h"
#include "support/game_fixture.h"

namespace {

using V = std::vector<std::string>;

// Every button of the scene that calls an operation by name, with its path.
void boundButtons(const eng::GameObject* o, const std::string& parentPath,
                  std::vector<std::pair<std::string, const eng::Button*>>& out) {
    const std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
    if (const auto* b = o->getComponent<eng::Button>(); b && !b->operation().empty())
        out.push_back({path, b});
    for (const eng::GameObject* child : o->children()) boundButtons(child, path, out);
}

class SceneWiringTest : public GameFixture {
protected:
    std::vector<std::pair<std::string, const eng::Button*>> buttons() {
        std::vector<std::pair<std::string, const eng::Button*>> out;
        for (const eng::GameObject* root : engine->scene().roots()) boundButtons(root, "", out);
        return out;
    }
    // A fresh engine set up as the program does, after `before` ran on it.
    bool setUpGame(const std::function<void()>& before, std::string& error) {
        eng::Engine fresh;
        before();
        content::GameOptions opt;
        opt.dataDir = dir.string();
        opt.seed = 1;
        opt.headless = true;
        opt.memoryStore = true;
        return content::setupGame(fresh, opt, error);
    }
};

TEST_F(SceneWiringTest, EveryButtonCallsAnOperationThatTakesItsArgument) {
    auto all = buttons();
    std::set<std::string> screens;
    for (const auto& [path, b] : all) {
        EXPECT_EQ(eng::Bindings::misuse(b->operation(), b->argument()), "") << path;
        screens.insert(path.substr(0, path.find('/', path.find('/') + 1)));
    }
    // Every screen of the game is among them, hidden ones included.
    for (const char* screen :
         {"Canvas/normalPanel", "Canvas/fallPanel", "Canvas/gameOverPanel", "Canvas/cityPanel",
          "Canvas/shopPanel", "Canvas/chestPanel0", "Canvas/chestPanel1", "Canvas/diamondsPanel",
          "Canvas/itemDialog", "Canvas/replaceDialog", "Canvas/newCityDialog"})
        EXPECT_EQ(screens.count(screen), 1u) << screen;
    EXPECT_GE(all.size(), 50u);
    EXPECT_EQ(eng::wiringProblems(engine->scene()), V{});
    // A replay builds the scene again, and it is checked again.
    eng::Bindings::invoke("EventsReplayLevel", std::nullopt);
    step(2);
    EXPECT_EQ(engine->scene().loadCount(), 2);
    EXPECT_EQ(engine->scene().buildError(), "");
}

TEST_F(SceneWiringTest, AnOperationGoneOrTakingAnotherArgumentNamesEveryButtonThatCallsIt) {
    if (kAssertsOn) GTEST_SKIP() << "a debug build asserts instead";
    eng::Bindings::remove("startGame");
    eng::Bindings::add("closeShopPanel", [] {});  // no longer takes the bool its button passes
    engine->scene().load();
    EXPECT_EQ(engine->scene().buildError(),
              "wiring: button \"startButton\" on screen \"normalPanel\" "
              "(Canvas/normalPanel/instructionText/startButton): no operation named \"startGame\"\n"
              "wiring: button \"shopClose\" on screen \"shopPanel\" (Canvas/shopPanel/shopBox/shopClose): "
              "operation \"closeShopPanel\" takes no argument, given 1");
}

TEST_F(SceneWiringTest, AMissingObjectStopsStartUpWithItsName) {
    engine.reset();
    auto missing = [] { eng::expectObject("Evnts", "operation EventsReplayLvel"); };
    std::string error;
    if (kAssertsOn) {
        EXPECT_DEATH(
            {
                eng::setLogToStderr(true);  // the line that names it comes before the assert
                setUpGame(missing, error);
            },
            "object \"Evnts\" is missing");
        return;
    }
    EXPECT_FALSE(setUpGame(missing, error));
    EXPECT_EQ(error, "wiring: object \"Evnts\" is missing (operation EventsReplayLvel looks it up by name)");
    EXPECT_TRUE(setUpGame([] {}, error)) << error;  // the next engine expects nothing of the kind
}

}  // namespace
