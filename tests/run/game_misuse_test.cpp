// Operations of the game called the wrong way: a debug build stops at each with the culprit
// named, a release build logs it once and goes on with nothing changed.
#include "city/city_buildings.h"
#include "city/lots.h"
#include "economy/item.h"
#include "economy/items_and_quests.h"
#include "platform/bindings.h"
#include "run/beam_walk.h"
#include "support/game_fixture.h"
#include "support/misuse.h"
#include "ui/shown.h"

namespace {

class GameMisuseDeathTest : public GameFixture {
protected:
    void SetUp() override {
        // The game runs worker threads; a death test's child starts the test afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GameFixture::SetUp();
    }
    bool anyShown(const std::vector<eng::GameObject*>& panels) {
        for (eng::GameObject* p : panels)
            if (isShown(p)) return true;
        return false;
    }
};

TEST_F(GameMisuseDeathTest, PanelsAndDialogsThatDoNotExistAreNamed) {
    ItemsAndQuests& quests = itemsAndQuests();
    expectMisuse([&] { quests.openRewardPanel(9); }, "reward panel: index 9 (size 5)",
                 [&] { EXPECT_FALSE(anyShown(quests.rewardPanels)); });
    expectMisuse([&] { quests.closeRewardPanel(-2); }, "reward panel: index -2 (size 5)");
    expectMisuse(
        [&] {
            item* hat = item::currentItems[item::kHat];
            hat->questNumber = 99;
            hat->openPopUp();
        },
        "item 100: quest dialog: index 98 (size 5)", [&] { EXPECT_FALSE(anyShown(quests.questDialogs)); });
    expectMisuse([] { eng::Bindings::invoke("openChestPanel", 7); }, "there is no chest 7");
}

TEST_F(GameMisuseDeathTest, LotsOutsideTheCityAreNamed) {
    expectMisuse([] { lots().addBuilding(10, false); }, "lot to build on: index 10 (size 10)",
                 [] { EXPECT_EQ(cityBuildings().buildings, City{}); });
    expectMisuse([] { lots().openDialog(-1); }, "lot to replace: index -1 (size 10)",
                 [] { EXPECT_EQ(lots().removingBuilding, nullptr); });
}

TEST_F(GameMisuseDeathTest, APartAskedForWithNoControllerIsNamed) {
    engine.reset();  // the scene and its controller are gone
    expectMisuse([] { beamWalk().speed = 2; },
                 "a part of the controller was asked for with no controller in the scene");
}

}  // namespace
