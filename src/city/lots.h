#pragma once
// The game controller's part for placing, replacing and selling buildings on the lots. Its operations are
// defined in city/lots.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this
// header and reaches it through lots().
#include <array>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"
#include "saved/building.h"

struct Lots {
    bool placed = false;                         // the run's building is on a lot (addBuilding; off: replay)
    eng::GameObject* buildingPlacers = nullptr;  // holder of the lots' tap targets (scene)
    std::array<eng::SpriteRenderer*, kCityLots> placeHoldersSprites{};  // each lot's placeholder (scene)
    eng::Color availableHolder;                   // placeholder tint of a free lot (scene)
    eng::Color takenHolder;                       // placeholder tint of an occupied or locked lot (scene)
    eng::GameObject* replaceDialog = nullptr;     // the offer to replace a lot's building (scene)
    int removeCost = 0;                           // diamonds a paid replacement costs (scene)
    int removingBuildingPos = 0;                  // lot being built on or replaced (openDialog, addBuilding)
    eng::GameObject* removingBuilding = nullptr;  // root of the building that sinks away (openDialog)
    float removingPart = 0;                       // height the old building has still to sink (addBuilding)
    float buildingPart = 0;                       // height the new one has still to rise (BuildABuilding)
    eng::Vec3 startFallingVector;                 // first per-frame step of a rise and sink, upwards (scene)
    eng::Vec3 fallingVector;                      // the step now (openDialog, addBuilding; grown by cityStep)
    float fallMultiplyer = 1;                     // factor on the step per city frame while one moves (scene)

    /// Game over: sells the run's building for 5 coins a floor and starts the next run.
    void sellBuilding();
    /// Game over: opens the city view with a tap target on every lot.
    void buyBuilding();
    bool checkForBuilding(int pos);
    /// Offers to replace the building on lot pos.
    void openDialog(int pos);
    void closeDialog();
    /// Replaces the building on the chosen lot, for removeCost diamonds or after the ad.
    void RemoveBuilding(bool withDiamonds);
    /// Stores the run's building on lot pos, saves the city and draws it rising.
    void addBuilding(int pos, bool removing);
    /// Every frame: the old building sinks while the new one rises into its place.
    void cityAnimationStep();
    /// Ends a rise or sink still under way at once, each building exactly where it ends up;
    /// every new placement or replacement does this first.
    void finishLotAnimation();
};

/// The controller's Lots (a controller must be in the scene).
Lots& lots();
