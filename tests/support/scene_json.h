#pragma once
#include <string>

#include "content/json_reader.h"
#include "content/scene_values.h"

// The scene values file the game ships, parsed (discarded on failure).
inline nlohmann::json shippedSceneJson() {
    nlohmann::json j;
    std::string error;
    if (!content::loadJsonFile(content::assetPath("assets/scene.json"), j, error))
        return nlohmann::json::value_t::discarded;
    return j;
}
