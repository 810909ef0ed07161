#pragma once
#include <vector>

#include "content/json_reader.h"
#include "platform/math.h"

namespace content {

// Scene values of the city (section "city" of assets/scene.json).
struct CityValues {
    eng::Vec3 rootPosition;                   // the city root; lots stand 9 * k + 10 right of it
    std::vector<float> blockScales;           // per facade style: scale of floor pieces and roof
    std::vector<float> roofHeights;           // per facade style: roof centre above the next floor
    eng::Color availableHolder, takenHolder;  // lot placeholder tints: free / taken or locked
    eng::Color cityBackgroundColor;
    int removeCost = 0;            // diamonds for a paid replacement
    eng::Vec3 startFallingVector;  // first per-frame step of the rise and sink
    float fallMultiplyer = 1;      // per-frame speed-up of that step
    float labelScale = 1;          // scale of the height labels beside lot buildings
    float rightMarkerX = 0;        // the city's right end (the right arrow stops there)
    float forestScale = 1;         // size of the forest over the second district
};

bool readCityValues(JsonReader& in, CityValues& out);

}  // namespace content
