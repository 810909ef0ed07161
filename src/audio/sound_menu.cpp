// The sound menu: it takes the place of the main buttons while it is open.
#include "audio/sound_maker.h"
#include "run/player_manager.h"

void PlayerManager::openSoundMenu() {
    if (isShown(soundMenu)) {
        closeSoundMenu();
        return;
    }
    SoundMaker::play(Sound::click);
    setShown(soundMenu, true);
    setShown(logo, false);
    if (countText) setShown(countText->gameObject(), false);
    setShown(shopBtn, false);
    setShown(cityBtn, false);
    for (auto* b : chestButtons) setShown(b, false);
}

void PlayerManager::closeSoundMenu() {
    SoundMaker::play(Sound::click);
    setShown(soundMenu, false);
    setShown(shopBtn, true);
    setShown(cityBtn, true);
    for (auto* b : chestButtons) setShown(b, true);
    showLogoOrCounter();
}

void PlayerManager::showLogoOrCounter() {
    // The city view shows neither: closing it brings back the one that belongs.
    if (cityPanelShown()) return;
    if (firstStart) {
        if (countText) setShown(countText->gameObject(), true);
    } else {
        setShown(logo, true);
    }
}
