#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"

namespace content {

// Plays by itself: starts runs, cuts, falls, then sells or places the building
// (alternately; replacing one when the city is full), and again.
// Modes: "perfect" cuts inside the perfect distance every time; "human" cuts with a seeded
// spread around the beam's end; "floors:N" plays perfectly to N floors, then misses;
// "player:MS" is a model of a person for tuning: each cut aimed at the middle of the
// perfect zone, tapped with Gaussian timing noise of MS milliseconds, never sooner than
// kReactionSeconds after the tap before.
class AutoPlayer : public eng::Behaviour<AutoPlayer> {
public:
    enum class Mode { Perfect, Human, Floors, Player };
    // `number` takes N of floors:N or MS of player:MS.
    static bool parseMode(const std::string& text, Mode& mode, int& number);
    static constexpr double kReactionSeconds = 0.150;

    Mode mode = Mode::Perfect;
    int targetFloors = 0;
    int noiseMs = 0;  // the player model's timing noise (one standard deviation)
    uint64_t seed = 1;
    int runsDone = 0;
    int64_t coinsFromSales = 0;
    int placements = 0;
    std::vector<int> runFloors;   // floors of each finished run
    std::vector<int> runStreaks;  // longest run of perfect cuts in a row of each finished run

    bool ticks() const override { return true; }
    void start() override;
    void update() override;
    // The input the player gives in the next frame (the driver feeds it to the engine).
    eng::RawInput nextInput();
    static AutoPlayer* instance;
    void onDestroy() override;

private:
    enum class Phase { Idle, Running, Over, Selling, Placing, Closing };
    float pickDistance();
    // The player model: plans the next tap's time once the hero walks to the end, then
    // taps in the first frame at or after it.
    void playerModelStep();
    void afterGameOver();
    Phase phase_ = Phase::Idle;
    int wait_ = 0;
    bool tapNext_ = false;
    bool releaseNext_ = false;
    float want_ = 0;
    int lastCount_ = -1;
    bool sellNext_ = true;
    std::mt19937_64 rng_;
    int bestStreak_ = 0;      // longest perfect streak of the run under way
    double plannedTap_ = -1;  // game time of the model's next tap; < 0: none planned
    double lastTap_ = -1e9;   // game time of the model's last tap
};

// What the autoplay printed for --runs: one line per finished run, then
// "summary: runs=N median_floors=M p_streak3=P" (P: the share of runs with at least three
// perfect cuts in a row). Empty when the game does not play by itself.
std::string autoplayReport();

}  // namespace content
