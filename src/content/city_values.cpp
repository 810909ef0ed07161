#include "content/city_values.h"

namespace content {

bool readCityValues(JsonReader& in, CityValues&) { return in.ok(); }

}  // namespace content
