// The player model of the autoplay: its mode, its timing and its report.
#include "content/auto_player.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "run/perfect_streak.h"
#include "support/game_fixture.h"

namespace {

// The number starts at -1, which no accepted case expects, so "player:0" passes only if parseMode
// really writes the zero. For rejected texts only the return value is checked, not what the two
// outputs hold.
TEST(AutoPlayerMode, PlayerTakesItsNoiseInMilliseconds) {
    struct Case {
        const char* text;
        bool ok;
        content::AutoPlayer::Mode mode;
        int number;
    } cases[] = {
        {"player:45", true, content::AutoPlayer::Mode::Player, 45},
        {"player:0", true, content::AutoPlayer::Mode::Player, 0},
        {"floors:12", true, content::AutoPlayer::Mode::Floors, 12},
        {"player:", false, {}, 0},
        {"player:-3", false, {}, 0},
        {"player:4x", false, {}, 0},
    };
    for (const Case& c : cases) {
        content::AutoPlayer::Mode mode{};
        int number = -1;
        EXPECT_EQ(content::AutoPlayer::parseMode(c.text, mode, number), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(mode, c.mode) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

class PlayerModelTest : public GameFixture {
protected:
    // Plays with seed 7 by feeding each input the player model returns into the next frame, until
    // the wanted number of runs is done. The loop also gives up after 400000 frames, so a caller
    // has to check runsDone before it relies on the report.
    content::AutoPlayer* play(int noiseMs, int runs) {
        auto* player = engine->scene().create("AutoPlayer")->addComponent<content::AutoPlayer>();
        player->mode = content::AutoPlayer::Mode::Player;
        player->noiseMs = noiseMs;
        player->seed = 7;
        step();
        for (long f = 0; player->runsDone < runs && f < 400000; ++f) {
            eng::RawInput in = player->nextInput();
            pointer = in.pointer;
            frame(in);
        }
        return player;
    }
};

TEST_F(PlayerModelTest, TheReportEndsInItsSummaryLine) {
    content::AutoPlayer* player = play(120, 5);
    ASSERT_EQ(player->runsDone, 5);
    std::istringstream report(content::autoplayReport());
    std::vector<std::string> lines;
    for (std::string line; std::getline(report, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        int run = 0, floors = 0, streak = 0, used = 0;
        const std::string& line = lines[size_t(i)];
        // The %n stores how many characters were read and does not count as a conversion, hence 3
        // and not 4. Comparing it with the line's length rules out trailing text.
        EXPECT_EQ(
            std::sscanf(line.c_str(), "run %d: floors=%d best_streak=%d%n", &run, &floors, &streak, &used), 3)
            << line;
        EXPECT_EQ(size_t(used), line.size()) << line;
        EXPECT_EQ(run, i + 1);
        EXPECT_EQ(floors, player->runFloors[size_t(i)]);
        EXPECT_EQ(streak, player->runStreaks[size_t(i)]);
    }
    // Sorted as a copy, because the loop above matches runFloors to the report by run order. With
    // five runs the median is the third value, floors[2].
    std::vector<int> floors = player->runFloors;
    std::sort(floors.begin(), floors.end());
    int withStreak = 0;
    // A run counts from a best streak of 3 up: streaks of 1, 3, 0, 5 and 2 would give 2 / 5.0,
    // printed as 0.40.
    for (int s : player->runStreaks) withStreak += s >= 3 ? 1 : 0;
    char want[96];
    std::snprintf(want, sizeof want, "summary: runs=5 median_floors=%d p_streak3=%.2f", floors[2],
                  withStreak / 5.0);
    EXPECT_EQ(lines.back(), want);
}

TEST_F(PlayerModelTest, WithoutNoiseEveryCutIsPerfect) {
    auto* player = engine->scene().create("AutoPlayer")->addComponent<content::AutoPlayer>();
    player->mode = content::AutoPlayer::Mode::Player;
    player->noiseMs = 0;
    step();
    for (int f = 0; f < 3000; ++f) {
        eng::RawInput in = player->nextInput();
        pointer = in.pointer;
        frame(in);
    }
    // A run that ended within the 3000 frames would show here, so the floor count and the strike
    // below belong to one unbroken run.
    EXPECT_EQ(player->runsDone, 0);
    EXPECT_GT(runState().countNumber, 10);
    EXPECT_GE(perfectStreak().strike, 8);
}

}  // namespace
