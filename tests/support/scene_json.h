#pragma once
#include <algorithm>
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

// Adds an item with this id to the item type of `scene` that has the fewest (so that its
// shop page has room), numbered one above the highest of its type; returns the type.
inline size_t addItem(nlohmann::json& scene, const std::string& id) {
    nlohmann::json& types = scene["economy"]["items"]["types"];
    size_t t = 0;
    for (size_t k = 1; k < types.size(); ++k)
        if (types[k]["items"].size() < types[t]["items"].size()) t = k;
    nlohmann::json& items = types[t]["items"];
    int number = 100 * int(t);
    for (const auto& it : items) number = std::max(number, it["number"].get<int>() + 1);
    nlohmann::json item = {{"id", id},           {"number", number},  {"name", id},
                           {"legendary", false}, {"unlocked", false}, {"quest", 0}};
    if (t == 0) item["sound"] = "NormalHit";
    items.push_back(item);
    return t;
}
