#include "audio/sound_maker.h"
#include "run/player_manager.h"

void PlayerManager::sellBuilding() {
    if (SoundMaker::instance) SoundMaker::instance->playSound(Sound::money);
    changeMoney(countNumber * 5);
    ReplayLevel();
}
void PlayerManager::buyBuilding() {}
bool PlayerManager::checkForBuilding(int pos) { return pos >= 0 && pos < kCityLots && buildings[size_t(pos)]; }
void PlayerManager::openDialog(int) {}
void PlayerManager::closeDialog() {}
void PlayerManager::RemoveBuilding(bool) {}
void PlayerManager::addBuilding(int, bool) {}
void PlayerManager::cityAnimationStep() {}
