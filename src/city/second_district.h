#pragma once
// The game controller's part for the second district. Its operations are defined in city/second_district.cpp.
// The controller (run/player_manager.h) owns it; code that needs it includes this header and
// reaches it through secondDistrict().
#include "platform/game_object.h"

struct SecondDistrict {
    eng::GameObject* newCityDialog = nullptr;  // the offer of lots 5 to 9 (scene; shown by cityStep)
    bool city1 = false;                 // lots 5 to 9 are bought; the key "city1" (start-up, BuyCitySpace)
    eng::GameObject* forest = nullptr;  // the forest over the district not yet bought (scene)

    void openCityDialog();
    void closeCityDialog();
    /// Buys lots 5 to 9 for 50 diamonds.
    void BuyCitySpace();
};

/// The controller's SecondDistrict (a controller must be in the scene).
SecondDistrict& secondDistrict();
