// Hundreds of whole runs in one process, played by the game's own player (the "human"
// mode: 10 to 60 floors a run, selling and placing in turn): nothing crashes or leaks
// (the sanitizer suite checks that), the coins add up to every sale, and the city file
// holds the city the game has in memory.
#include <gtest/gtest.h>

#include "city/city_buildings.h"
#include "content/auto_player.h"
#include "endurance/endurance_support.h"
#include "saved/keys.h"
#include "saved/save_system.h"
#include "support/game_fixture.h"

namespace {

class AutoplayEndurance : public GameFixture {};

TEST_F(AutoplayEndurance, ManyRunsKeepCoinsAndCityInStep) {
    const int runs = 500;  // under AddressSanitizer too
    auto* player = engine->scene().create("AutoPlayer")->addComponent<content::AutoPlayer>();
    player->mode = content::AutoPlayer::Mode::Human;
    player->seed = 99;
    const int64_t startCoins = store().getInt(keys::money);
    step();
    ASSERT_EQ(content::AutoPlayer::instance, player);

    long frames = 0;
    const long frameLimit = long(runs) * 20000;  // far above a run's length
    while (player->runsDone < runs && frames < frameLimit) {
        eng::RawInput in = player->nextInput();
        pointer = in.pointer;
        frame(in);
        ++frames;
    }
    ASSERT_EQ(player->runsDone, runs) << "the player got stuck after " << frames << " frames";
    // Let the last placement's rise finish.
    step(120);

    // Every run ended between the mode's bounds, and half of them were sold.
    ASSERT_EQ(player->runFloors.size(), size_t(runs));
    EXPECT_EQ(player->placements, runs / 2);
    EXPECT_EQ(int64_t(store().getInt(keys::money)), startCoins + player->coinsFromSales);
    EXPECT_GT(player->coinsFromSales, 0);

    // The file on disk is the city in memory, lot for lot.
    std::optional<City> saved = SaveSystem::LoadBuildings(int(cityBuildings().textures.size()));
    ASSERT_TRUE(saved.has_value()) << "buildings.fun does not load";
    EXPECT_TRUE(endurance::sameCity(*saved, cityBuildings().buildings))
        << "file:" << endurance::describe(*saved)
        << "\nmemory:" << endurance::describe(cityBuildings().buildings);
    int built = 0;
    for (const BuildingPtr& b : cityBuildings().buildings) built += b ? 1 : 0;
    EXPECT_GT(built, 0);
}

}  // namespace
