#include "audio/sound_maker.h"
#include "run/player_manager.h"

namespace {
void click() {
    if (SoundMaker::instance) SoundMaker::instance->playSound(Sound::click);
}
}  // namespace

void PlayerManager::openSoundMenu() {
    if (isShown(soundMenu)) {
        closeSoundMenu();
        return;
    }
    click();
    setShown(soundMenu, true);
    setShown(logo, false);
    if (countText) setShown(countText->gameObject(), false);
    setShown(shopBtn, false);
    setShown(cityBtn, false);
    for (auto* b : chestButtons) setShown(b, false);
}

void PlayerManager::closeSoundMenu() {
    click();
    setShown(soundMenu, false);
    setShown(shopBtn, true);
    setShown(cityBtn, true);
    for (auto* b : chestButtons) setShown(b, true);
    if (firstStart) {
        if (countText) setShown(countText->gameObject(), true);
    } else {
        setShown(logo, true);
    }
}
