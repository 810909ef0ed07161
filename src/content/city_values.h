#pragma once
#include "content/json_reader.h"

namespace content {

// Scene values of the city (section "city" of assets/scene.json).
struct CityValues {};

bool readCityValues(JsonReader& in, CityValues& out);

}  // namespace content
