// The second district: lots 5 to 9 under the forest, bought once for diamonds (kDistrictPrice).
#include "city/second_district.h"

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "city/screen_fit.h"
#include "economy/prices.h"
#include "economy/wallet.h"
#include "platform/camera.h"
#include "platform/key_value_store.h"
#include "saved/keys.h"
#include "ui/shown.h"

void SecondDistrict::openCityDialog() {
    setShown(newCityDialog, true);
    SoundMaker::play(Sound::popUp);
}

void SecondDistrict::closeCityDialog() {
    setShown(newCityDialog, false);
    // The camera goes back to the city view only while the city panel shows; otherwise its present
    // position and size are left alone.
    if (cityView().cityPanelShown())
        if (eng::Camera* cam = eng::Camera::main()) {
            cam->transform().setPosition(screenFit().cityCameraPos);
            cam->orthographicSize = screenFit().cityCameraSize;
        }
    setShown(cityView().rightBtn, true);
    SoundMaker::play(Sound::click);
}

void SecondDistrict::BuyCitySpace() {
    auto& st = eng::store();
    // Checked before anything changes, so a refused purchase leaves the balance and the district
    // as they were. A balance equal to the price is enough.
    if (st.getInt(keys::diamonds) < kDistrictPrice) {
        wallet().openDiamondsPanel();
        return;
    }
    wallet().changeDiamonds(-kDistrictPrice);
    st.setInt(keys::city1, 1);
    setShown(forest, false);
    // Set along with the stored key: shareCity reads this field, not the key, to choose how many
    // lots it draws.
    city1 = true;
    setShown(newCityDialog, false);
    for (int lot = 5; lot < kCityLots; ++lot)
        if (eng::SpriteRenderer* sr = lots().placeHoldersSprites[size_t(lot)])
            sr->color = lots().availableHolder;
}
