#include <cmath>

#include "platform/key_value_store.h"
#include "run/height_text.h"
#include "run/player_manager.h"
#include "saved/keys.h"

int heightValue(int floors, bool feet) {
    if (!feet) return floors * 5;
    float f = float(floors) * 16.4f;
    return int(std::lround(f));
}

namespace {
std::string withUnit(int floors, bool feet) {
    return std::to_string(heightValue(floors, feet)) + (feet ? "ft" : "m");
}
}  // namespace

std::string heightText(const PlayerManager& pm, int floors) {
    return pm.countMode ? std::to_string(floors) : withUnit(floors, pm.ft);
}

std::string highscoreText(const PlayerManager& pm, int floors) {
    std::string s = "Highscore: ";
    s += pm.countMode ? std::to_string(floors) : withUnit(floors, pm.ft);
    return s;
}

std::string measureText(bool feet, int floors) {
    std::string s = "-";
    s += withUnit(floors, feet);
    return s;
}

std::string unitLabel(bool feet) { return feet ? "ft/m" : "m/ft"; }

void showHeightMark(PlayerManager& pm) {
    setShown(pm.hightMarks[0], false);
    setShown(pm.hightMarks[1], false);
    // A stored unit outside 0/1 shows the metre mark.
    int v = eng::store().getInt(keys::ft);
    setShown(pm.hightMarks[v == 1 ? 1 : 0], true);
}

void PlayerManager::swapMetrics() {
    ft = !ft;
    eng::store().setInt(keys::ft, ft ? 1 : 0);
    showHeightMark(*this);
    if (countText) countText->setText(heightText(*this, countNumber));
    int best = eng::store().getInt(keys::highScore);
    for (auto* t : highscoreTexts)
        if (t) t->setText(highscoreText(*this, best));
    if (!measureTexts.empty() && measureTexts[0]) measureTexts[0]->setText(measureText(ft, countNumber));
    for (int i = 0; i < kCityLots; ++i) {
        const auto& b = buildings[size_t(i)];
        if (!b || size_t(i + 1) >= measureTexts.size() || !measureTexts[size_t(i + 1)]) continue;
        measureTexts[size_t(i + 1)]->setText(measureText(ft, int(b->blocks ? b->blocks->size() : 0)));
    }
    for (auto* t : ftTexts)
        if (t) t->setText(unitLabel(ft));
}
