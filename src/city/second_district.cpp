#include "run/player_manager.h"

void PlayerManager::openCityDialog() {}
void PlayerManager::closeCityDialog() {}
void PlayerManager::BuyCitySpace() {}
