/*
 * Fills the city's values from the JSON reader in two passes: first every field is read, then
 * sizes and ranges are tested. A value that breaks a rule is recorded on the reader under its path
 * and testing goes on, so one run can report several mistakes. The result is the reader's own
 * state at the end.
 */
#include "content/city_values.h"

#include <string>

#include "city/building_assembly.h"
#include "content/art/city_art.h"

namespace content {

bool readCityValues(JsonReader& in, CityValues& v) {
    const size_t styles = size_t(art::CityArt::kStyles);
    v.rootPosition = in.vec3("city.rootPosition");
    v.blockScales = in.nums("city.blockScales");
    v.roofHeights = in.nums("city.roofHeights");
    v.availableHolder = in.color("city.availableHolder");
    v.takenHolder = in.color("city.takenHolder");
    v.cityBackgroundColor = in.color("city.cityBackgroundColor");
    v.removeCost = in.integer("city.removeCost");
    v.startFallingVector = in.vec3("city.startFallingVector");
    v.fallMultiplyer = in.num("city.fallMultiplyer");
    v.labelScale = in.num("city.labelScale");
    v.rightMarkerX = in.num("city.rightMarkerX");
    v.forestScale = in.num("city.forestScale");
    // The tests below would otherwise judge fields that were never read properly and add
    // misleading range errors.
    if (!in.ok()) return false;

    // Values that would break the city's assumptions.
    const std::string perStyle = "needs one value per facade style (" + std::to_string(styles) + ")";
    if (v.blockScales.size() != styles) in.fail("city.blockScales", perStyle);
    if (v.roofHeights.size() != styles) in.fail("city.roofHeights", perStyle);
    // One report covers the whole list, however many scales are bad.
    for (float s : v.blockScales)
        if (!(s > 0)) {
            in.fail("city.blockScales", "every scale must be above 0");
            break;
        }
    if (v.removeCost < 0) in.fail("city.removeCost", "must be 0 or more");
    const eng::Vec3 f = v.startFallingVector;
    if (!(f.y > 0) || f.x != 0 || f.z != 0)
        in.fail("city.startFallingVector",
                "must point straight up (0, above 0, 0), or the buildings never arrive");
    if (!(v.fallMultiplyer >= 1)) in.fail("city.fallMultiplyer", "must be 1 or more");
    if (!(v.labelScale > 0)) in.fail("city.labelScale", "must be above 0");
    // By the spacing given in the header, lot 9 stands at 9 * 9 + 10 = 91, so with a root x of 0
    // the marker must lie beyond 93.8.
    if (!(v.rightMarkerX > city::lotOffset(9) + v.rootPosition.x + 2.8f))
        in.fail("city.rightMarkerX", "must lie right of the last lot's widest building");
    if (!(v.forestScale > 0)) in.fail("city.forestScale", "must be above 0");
    return in.ok();
}

}  // namespace content
