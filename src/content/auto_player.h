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
// spread around the beam's end; "floors:N" plays perfectly to N floors, then misses.
class AutoPlayer : public eng::Behaviour<AutoPlayer> {
public:
    enum class Mode { Perfect, Human, Floors };
    static bool parseMode(const std::string& text, Mode& mode, int& floors);

    Mode mode = Mode::Perfect;
    int targetFloors = 0;
    uint64_t seed = 1;
    int runsDone = 0;
    int64_t coinsFromSales = 0;
    int placements = 0;
    std::vector<int> runFloors;  // floors of each finished run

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
    void afterGameOver();
    Phase phase_ = Phase::Idle;
    int wait_ = 0;
    bool tapNext_ = false;
    bool releaseNext_ = false;
    float want_ = 0;
    int lastCount_ = -1;
    bool sellNext_ = true;
    std::mt19937_64 rng_;
};

}  // namespace content
