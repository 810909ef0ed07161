#include "run/player_manager.h"

// Drawn buildings arrive with the city; until then the run's floors stay where they are.
void PlayerManager::BuildABuilding(const BuildingPtr&, bool, int) {}
float PlayerManager::countBuildingHeight(int pos) {
    if (pos < 0 || pos >= kCityLots || !buildings[size_t(pos)] || !buildings[size_t(pos)]->blocks) return 0;
    return floorHeight * float(buildings[size_t(pos)]->blocks->size());
}
void PlayerManager::moveTopMarker(bool) {}
