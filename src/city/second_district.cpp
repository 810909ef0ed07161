// The second district: lots 5 to 9 under the forest, bought once for diamonds (kDistrictPrice).
#include "audio/sound_maker.h"
#include "economy/prices.h"
#include "platform/key_value_store.h"
#include "run/player_manager.h"
#include "saved/keys.h"

void PlayerManager::openCityDialog() {
    setShown(newCityDialog, true);
    SoundMaker::play(Sound::popUp);
}

void PlayerManager::closeCityDialog() {
    setShown(newCityDialog, false);
    // The camera must return to the city's start: left further right, leftBtn would show and
    // cityStep would offer the district again.
    if (cityPanelShown())
        if (eng::Camera* cam = eng::Camera::main()) {
            cam->transform().setPosition(cityCameraPos);
            cam->orthographicSize = cityCameraSize;
        }
    setShown(rightBtn, true);
    SoundMaker::play(Sound::click);
}

void PlayerManager::BuyCitySpace() {
    auto& st = eng::store();
    // A balance equal to the price is enough; a smaller one leads to the diamonds panel with
    // nothing changed.
    if (st.getInt(keys::diamonds) < kDistrictPrice) {
        openDiamondsPanel();
        return;
    }
    changeDiamonds(-kDistrictPrice);
    st.setInt(keys::city1, 1);
    setShown(forest, false);
    city1 = true;
    setShown(newCityDialog, false);
    // buyBuilding painted these lots as taken, and placers already open are not repainted by it.
    for (int lot = 5; lot < kCityLots; ++lot)
        if (eng::SpriteRenderer* sr = placeHoldersSprites[size_t(lot)]) sr->color = availableHolder;
}
