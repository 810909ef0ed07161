// The sound menu: it takes the place of the main buttons while it is open.
#include "audio/menus.h"
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "run/height_readout.h"
#include "run/run_phase.h"
#include "ui/shown.h"

void Menus::openSoundMenu() {
    if (isShown(soundMenu)) {
        closeSoundMenu();
        return;
    }
    SoundMaker::play(Sound::click);
    setShown(soundMenu, true);
    setShown(logo, false);
    if (heightReadout().countText) setShown(heightReadout().countText->gameObject(), false);
    setShown(shopBtn, false);
    setShown(cityBtn, false);
    for (auto* b : chestButtons) setShown(b, false);
}

void Menus::closeSoundMenu() {
    SoundMaker::play(Sound::click);
    setShown(soundMenu, false);
    setShown(shopBtn, true);
    setShown(cityBtn, true);
    for (auto* b : chestButtons) setShown(b, true);
    showLogoOrCounter();
}

void Menus::showLogoOrCounter() {
    // The city view shows neither: closing it brings back the one that belongs.
    if (cityView().cityPanelShown()) return;
    if (runPhase().firstStart) {
        if (heightReadout().countText) setShown(heightReadout().countText->gameObject(), true);
    } else {
        setShown(logo, true);
    }
}
