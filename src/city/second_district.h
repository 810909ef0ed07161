#pragma once
// The game controller's second district: its state and operations (city/second_district.cpp).
// The controller (run/player_manager.h) owns this part; other code reaches it through
// secondDistrict() below and includes only the parts it uses.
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

/// The controller's second district (a controller must be in the scene).
SecondDistrict& secondDistrict();
