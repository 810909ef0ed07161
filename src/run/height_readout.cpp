// Heights as the player reads them: 5 m or 16.4 ft per floor, the readout, the best,
// the building labels, and the unit switch.
#include "run/height_readout.h"

#include <cmath>

#include "city/city_buildings.h"
#include "platform/key_value_store.h"
#include "run/height_text.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "ui/shown.h"

int heightValue(int floors, bool feet) {
    if (!feet) return floors * 5;
    const float exactFeet = float(floors) * 16.4f;  // in single precision, then rounded
    return int(std::lround(exactFeet));
}

namespace {
std::string withUnit(int floors, bool feet) {
    return std::to_string(heightValue(floors, feet)) + (feet ? "ft" : "m");
}
}  // namespace

std::string heightText(int floors) {
    return heightReadout().countMode ? std::to_string(floors) : withUnit(floors, heightReadout().ft);
}

std::string highscoreText(int floors) {
    std::string s = "Highscore: ";
    s += heightReadout().countMode ? std::to_string(floors) : withUnit(floors, heightReadout().ft);
    return s;
}

std::string measureText(bool feet, int floors) {
    std::string s = "-";
    s += withUnit(floors, feet);
    return s;
}

std::string unitLabel(bool feet) { return feet ? "ft/m" : "m/ft"; }

void showHeightMark() {
    setShown(heightReadout().hightMarks[0], false);
    setShown(heightReadout().hightMarks[1], false);
    // A stored unit outside 0/1 shows the metre mark.
    const int storedUnit = eng::store().getInt(keys::ft);
    setShown(heightReadout().hightMarks[storedUnit == 1 ? 1 : 0], true);
}

void HeightReadout::swapMetrics() {
    ft = !ft;
    eng::store().setInt(keys::ft, ft ? 1 : 0);
    showHeightMark();
    if (countText) countText->setText(heightText(runTower().countNumber));
    int best = eng::store().getInt(keys::highScore);
    for (auto* t : highscoreTexts)
        if (t) t->setText(highscoreText(best));
    if (!measureTexts.empty() && measureTexts[0])
        measureTexts[0]->setText(measureText(ft, runTower().countNumber));
    // Label 0 is the run's building, label lot + 1 the building on that lot.
    for (int lot = 0; lot < kCityLots; ++lot) {
        const auto& b = cityBuildings().buildings[size_t(lot)];
        if (!b || size_t(lot + 1) >= measureTexts.size() || !measureTexts[size_t(lot + 1)]) continue;
        measureTexts[size_t(lot + 1)]->setText(measureText(ft, int(b->blocks ? b->blocks->size() : 0)));
    }
    for (auto* t : ftTexts)
        if (t) t->setText(unitLabel(ft));
}
