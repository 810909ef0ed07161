#pragma once
#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace content {

// The game's own state for --state, under "game": the run's flags and counts, the hero,
// the beam's ends, the floors, the camera, which panels are shown, the readouts' texts, the
// city and the economy, the autoplay's tallies and the sounds played since the last call.
nlohmann::json gameState(eng::Engine& engine);

}  // namespace content
