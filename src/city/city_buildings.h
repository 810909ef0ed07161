#pragma once
// The game controller's part for the city's buildings: the saved city and how each building is drawn. Its
// operations are defined in city/building_assembly.cpp. The controller (run/player_manager.h) owns it; code
// that needs it includes this header and reaches it through cityBuildings().
#include <array>
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite.h"
#include "saved/building.h"

struct CityBuildings {
    // The style tables are indexed by a building's facade style; textures.size() styles.
    City buildings{};  // the saved city: lot k's record in slot k (start-up, addBuilding)
    std::array<eng::GameObject*, kCityLots> buildingsObjects{};  // each lot's drawn building (BuildABuilding)
    eng::GameObject* cityRoot = nullptr;                         // parent of every drawn building (scene)
    int style = 0;                                // style being drawn; the run's is random (BuildABuilding)
    int buildingStyle = 0;                        // the style last drawn (BuildABuilding)
    std::vector<eng::TexturePtr> textures;        // each style's facade, cut into floor slices (scene)
    std::vector<float> blockScales;               // x and y scale of each style's pieces and roof (scene)
    eng::GameObject* blockTemplate = nullptr;     // template of one floor piece (scene)
    std::vector<eng::GameObject*> roofTemplates;  // roof templates, one drawn at random per building (scene)
    std::vector<eng::TexturePtr> roofTextures;    // each style's roof texture (scene)
    std::vector<float> roofHeights;               // each style's roof height over the next floor (scene)
    std::vector<float> textureEnds;               // pixels atop each facade no slice reaches (scene)
    std::array<int, kCityLots> orderNumbers{};   // each lot's sorting base; + 2 per replacement (addBuilding)
    eng::GameObject* currentBuilding = nullptr;  // the run's drawn building (BuildABuilding; off: replay)
    std::vector<eng::GameObject*> measureCanvases;   // holders of measureTexts, same indexes (scene)
    eng::GameObject* top = nullptr;                  // marker at the highest lot roof (scene; moveTopMarker)
    std::array<eng::GameObject*, kCityLots> tops{};  // each lot's roof marker, riding on its building (scene)

    /// Draws a lot building from its record, or the run's building from floors when there is
    /// none; `removing` draws it over a building that sinks on lot `pos`.
    void BuildABuilding(const BuildingPtr& building, bool removing, int pos);
    /// floorHeight times the floors of lot pos's building (0 for an empty lot).
    float countBuildingHeight(int pos);
    /// Moves `top` to the highest lot top, first parking it out of the way when `park`.
    void moveTopMarker(bool park);
};

/// The controller's CityBuildings (a controller must be in the scene).
CityBuildings& cityBuildings();
