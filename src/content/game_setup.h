#pragma once
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ad_network.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/key_value_store.h"

namespace content {

struct GameOptions {
    std::string dataDir;      // empty: the default data directory
    uint64_t seed = 0;        // 0: seeded from the clock
    bool headless = false;
    bool memoryStore = false; // tests: an in-memory store instead of prefs.db
    std::string autoplay;     // non-empty: the game plays by itself in this mode
    // The ad network's behaviour instead of the settings file's (tests force its paths).
    std::optional<eng::ads::NetworkSettings> adNetwork;
    // The store to use instead of prefs.db (the web build keeps its values in the browser).
    std::shared_ptr<eng::KeyValueStore> store;
};

// Sets up the store, the log file, the scene values from assets/scene.json, the bindings
// and the scene builder, then loads the scene. False with a message naming the problem.
bool setupGame(eng::Engine& engine, const GameOptions& options, std::string& error);

// The game's own state for --state, under "game".
nlohmann::json gameState(eng::Engine& engine);

// Script verbs the game adds to the headless driver (e.g. "cut 0.1", "cut perfect").
struct VerbStep {
    enum Status { NotMine, Running, Done, Failed } status = NotMine;
    std::string message;  // why it failed
};
// Called once per frame while the verb runs (frame = frames since it began), before the
// engine's frame; it may set the input of that frame.
VerbStep runGameVerb(eng::Engine& engine, const std::vector<std::string>& words, int frame,
                     eng::RawInput& input);
// Autoplay: whether a mode name is valid; the player's input for the next frame (false
// when the game is not playing by itself); the runs it has finished.
bool isAutoplayMode(const std::string& mode);
bool autoplayInput(eng::RawInput& input);
int autoplayRuns();

// Lines for --help about the verbs above.
std::string gameVerbHelp();

}  // namespace content
