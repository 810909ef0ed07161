// The city view: opening and closing it, and the arrows' visibility while it is open.
#include "audio/sound_maker.h"
#include "run/player_manager.h"

void PlayerManager::openCityView() {
    SoundMaker::play(Sound::popUp);
    setShown(buildingPlacers, false);
    eng::Camera* cam = eng::Camera::main();
    if (cam) {
        normalCameraPos = cam->transform().position();
        normalCameraSize = cam->orthographicSize;
        cam->transform().setPosition(cityCameraPos);
        cam->orthographicSize = cityCameraSize;
    }
    setShown(cityPanel, true);
    setShown(gameOverPanel, false);
    setShown(instructionText, false);
    setShown(countText ? countText->gameObject() : nullptr, false);
    setShown(logo, false);
    closeDialog();
    setShown(newCityDialog, false);
    setShown(rightBtn, true);
    if (cam) {
        normalColor = cam->backgroundColor;
        cam->backgroundColor = cityBackgroundColor;
    }
}

void PlayerManager::closeCityView() {
    eng::Camera* cam = eng::Camera::main();
    if (cam) cam->backgroundColor = normalColor;
    SoundMaker::stop(Sound::novaZgrada);
    SoundMaker::play(Sound::click);
    if (placed) {
        ReplayLevel();
        return;
    }
    if (cam) {
        cam->transform().setPosition(normalCameraPos);
        cam->orthographicSize = normalCameraSize;
    }
    setShown(cityPanel, false);
    // Back to the game-over panel once the run has ended; a run still under way (walking,
    // falling or waiting to resume) carries on where it was; an idle game shows its start.
    if (built)
        setShown(gameOverPanel, true);
    else if (!started && !ready)
        setShown(instructionText, true);
    showLogoOrCounter();
}

void PlayerManager::cityStep() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    if (top) {
        eng::Vec3 above = top->transform().position() + eng::Vec3{0, 10, 0};
        topVisible = cam->worldToViewport(above).y < 1;
    }
    if (buildingPart > 0 || removingPart > 0) fallingVector = fallingVector * fallMultiplyer;
    const eng::Vec3 c = cam->transform().position();
    const bool replacing = isShown(replaceDialog);
    setShown(downBtn, c.y > cityCameraPos.y && !replacing && !isShown(newCityDialog));
    setShown(leftBtn, c.x > cityCameraPos.x && !replacing);
    // Scrolling towards the district not yet bought offers it. The offer then stays until
    // it is closed or taken, also when a tap on one of its lots opened it.
    if (!city1 && isShown(leftBtn)) {
        setShown(newCityDialog, true);
        setShown(replaceDialog, false);
    }
    setShown(upBtn, !topVisible && !isShown(replaceDialog) && !isShown(newCityDialog));
    setShown(rightBtn, !(right && right->isVisible()) && !isShown(replaceDialog));
}
