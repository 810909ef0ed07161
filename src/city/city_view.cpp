// The city view: opening and closing it, and the arrows' visibility while it is open.
#include "city/city_view.h"

#include "audio/menus.h"
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/lots.h"
#include "city/screen_fit.h"
#include "city/second_district.h"
#include "platform/camera.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "run/run_phase.h"
#include "ui/shown.h"

bool CityView::cityPanelShown() const { return isShown(cityPanel); }

void CityView::openCityView() {
    SoundMaker::play(Sound::popUp);
    setShown(lots().buildingPlacers, false);
    eng::Camera* cam = eng::Camera::main();
    if (cam) {
        normalCameraPos = cam->transform().position();
        normalCameraSize = cam->orthographicSize;
        cam->transform().setPosition(screenFit().cityCameraPos);
        cam->orthographicSize = screenFit().cityCameraSize;
    }
    setShown(cityPanel, true);
    setShown(fallAndGameOver().gameOverPanel, false);
    setShown(continueAndReplay().instructionText, false);
    setShown(heightReadout().countText ? heightReadout().countText->gameObject() : nullptr, false);
    setShown(menus().logo, false);
    lots().closeDialog();
    setShown(secondDistrict().newCityDialog, false);
    setShown(rightBtn, true);
    if (cam) {
        normalColor = cam->backgroundColor;
        cam->backgroundColor = cityBackgroundColor;
    }
}

void CityView::closeCityView() {
    eng::Camera* cam = eng::Camera::main();
    if (cam) cam->backgroundColor = normalColor;
    SoundMaker::stop(Sound::novaZgrada);
    SoundMaker::play(Sound::click);
    if (lots().placed) {
        continueAndReplay().ReplayLevel();
        return;
    }
    if (cam) {
        cam->transform().setPosition(normalCameraPos);
        cam->orthographicSize = normalCameraSize;
    }
    setShown(cityPanel, false);
    // Back to the game-over panel once the run has ended; a run still under way (walking,
    // falling or waiting to resume) carries on where it was; an idle game shows its start.
    if (runPhase().built)
        setShown(fallAndGameOver().gameOverPanel, true);
    else if (!runPhase().started && !runPhase().ready)
        setShown(continueAndReplay().instructionText, true);
    menus().showLogoOrCounter();
}

void CityView::cityStep() {
    SecondDistrict& district = secondDistrict();
    Lots& placing = lots();
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    if (cityBuildings().top) {
        eng::Vec3 above = cityBuildings().top->transform().position() + eng::Vec3{0, 10, 0};
        topVisible = cam->worldToViewport(above).y < 1;
    }
    if (placing.buildingPart > 0 || placing.removingPart > 0)
        placing.fallingVector = placing.fallingVector * placing.fallMultiplyer;
    const eng::Vec3 c = cam->transform().position();
    const bool replacing = isShown(placing.replaceDialog);
    setShown(downBtn, c.y > screenFit().cityCameraPos.y && !replacing && !isShown(district.newCityDialog));
    setShown(leftBtn, c.x > screenFit().cityCameraPos.x && !replacing);
    // Scrolling towards the district not yet bought offers it. The offer then stays until
    // it is closed or taken, also when a tap on one of its lots opened it.
    if (!district.city1 && isShown(leftBtn)) {
        setShown(district.newCityDialog, true);
        setShown(placing.replaceDialog, false);
    }
    setShown(upBtn, !topVisible && !isShown(placing.replaceDialog) && !isShown(district.newCityDialog));
    setShown(rightBtn, !(right && right->isVisible()) && !isShown(placing.replaceDialog));
}
