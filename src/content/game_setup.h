#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ad_network.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/key_value_store.h"

namespace content {

struct GameOptions {
    std::string dataDir;  // empty: the default data directory
    uint64_t seed = 0;    // 0: seeded from the clock
    bool headless = false;
    bool memoryStore = false;  // tests: an in-memory store instead of prefs.db
    std::string sceneFile;     // the scene values; empty: assets/scene.json (tests read others)
    std::string autoplay;      // non-empty: the game plays by itself in this mode
    // The ad network's behaviour instead of the settings file's (tests force its paths).
    std::optional<eng::ads::NetworkSettings> adNetwork;
    // The store to use instead of prefs.db (the web build keeps its values in the browser).
    std::shared_ptr<eng::KeyValueStore> store;
};

// Sets up the store, the log file, the scene values from assets/scene.json, the bindings
// and the scene builder, then loads the scene. False with a message naming the problem.
bool setupGame(eng::Engine& engine, const GameOptions& options, std::string& error);

// Autoplay: whether a mode name is valid; the player's input for the next frame (false
// when the game is not playing by itself); the runs it has finished.
bool isAutoplayMode(const std::string& mode);
bool autoplayInput(eng::RawInput& input);
int autoplayRuns();

}  // namespace content
