// The replay button on the game-over panel reloads the scene; the rewards the run earned
// are shown in the new one.
#include <algorithm>

#include "economy/items_and_quests.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "support/screen_checks.h"
#include "ui/shown.h"

namespace {

class ReplayReload : public GameFixture {
protected:
    // A run that reaches the first height goal and the deaths goal at once.
    void earnTwoRewards() {
        store().setInt(keys::deathsN, fallAndGameOver().deathsGoal - 1);
        skipFirstMoveHint();
        press("startGame");
        runTower().countNumber = fallAndGameOver().rewardGoals[0];
        walkOff();
        untilGameOver();
        ASSERT_EQ(fallAndGameOver().rewardsList, (std::vector<int>{0, 4}));
    }
};

TEST_F(ReplayReload, TheRewardsOfTheRunOpenAfterTheReload) {
    earnTwoRewards();
    const int loads = engine->scene().loadCount();
    takePlayedSounds();
    press("EventsReplayLevel");
    step(2);
    ASSERT_EQ(engine->scene().loadCount(), loads + 1);
    // As the controller's own reset does it: a sound per reward, the last one's panel on top.
    EXPECT_FALSE(isShown(itemsAndQuests().rewardPanels[0]));
    EXPECT_TRUE(isShown(itemsAndQuests().rewardPanels[4]));
    EXPECT_EQ(screens::topName(), "rewardPanel4");
    std::vector<std::string> played = takePlayedSounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), "ChestOpenLegendary"), 2);
    EXPECT_TRUE(fallAndGameOver().rewardsList.empty());
    press("closeRewardPanel");
    EXPECT_EQ(ModalStack::top(), nullptr);
    EXPECT_TRUE(isShown(continueAndReplay().instructionText));

    // A further reload carries nothing.
    eng::Bindings::invoke("EventsReplayLevel", std::nullopt);
    step(2);
    for (auto* p : itemsAndQuests().rewardPanels) EXPECT_FALSE(isShown(p));
}

TEST_F(ReplayReload, ANewGameStartsWithoutThem) {
    earnTwoRewards();
    eng::Bindings::invoke("EventsReplayLevel", std::nullopt);  // the reload is asked for...
    boot();                                                    // ...but a new game comes first
    for (auto* p : itemsAndQuests().rewardPanels) EXPECT_FALSE(isShown(p));
}

}  // namespace
