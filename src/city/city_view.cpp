#include "run/player_manager.h"

void PlayerManager::openCityView() {}
void PlayerManager::closeCityView() {}
void PlayerManager::cityStep() {}
