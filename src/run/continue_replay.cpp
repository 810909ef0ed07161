// The one continue of a run (back on the beam after the rewarded ad, then a tap to go on)
// and the reset for the next run after a game over.
#include "audio/sound_maker.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "run/height_text.h"
#include "run/player_manager.h"
#include "ui/modal_stack.h"

void PlayerManager::saveTovik() {
    // Only a falling hero who has not hit the ground can be saved.
    if (!isFalling || built) return;
    setShown(fallPanel, false);
    ready = true;
    saved = true;
    isFalling = false;
    if (rb) {
        rb->gravityScale = 0;
        rb->velocity = {0, 0};
    }
    transform().setLocalScale(lastScale);
    transform().setLocalEulerAngles({0, 0, 0});
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->transform().setPosition(lastCamPos);
        cam->orthographicSize = lastCamSize;
    }
    started = false;
    planesN = zeppelinN = 0;
    setShown(continueText, true);
    // A slightly wider beam, re-centred; the hero stands 0.2 inside the end he walked away
    // from, still facing the way he walked, at the height he fell from.
    widen(saveIncrese);
    const float leftX = leftBoundary->transform().position().x;
    const float rightX = rightBoundary->transform().position().x;
    const eng::Vec3 beamPos = metalPart->transform().position();
    metalPart->transform().setPosition({(leftX + rightX) / 2, beamPos.y, beamPos.z});
    const eng::Vec3 hero = heroPosition();
    transform().setPosition({myBool ? leftX + 0.2f : rightX - 0.2f, lastPos, hero.z});
    // The first block texture, whatever the floor count.
    if (!blockTextures.empty())
        applyBeamCrop(metalPart, blockTextures[0], rightX - leftX, (leftX + rightX) / 2);
}

bool PlayerManager::resumeTapStep() {
    // A tap on a panel over the run is the panel's.
    if (!ready || !eng::Input::getMouseButtonDown() || ModalStack::top()) return false;
    started = true;
    closeSoundMenu();
    ready = false;
    firstStart = true;
    setShown(continueText, false);
    return true;
}

void PlayerManager::ReplayLevel() {
    built = false;
    if (!measureCanvases.empty()) setShown(measureCanvases[0], false);
    for (int ind : rewardsList) openRewardPanel(ind);
    rewardsList.clear();
    countNumber = 0;
    if (countText) countText->setText(heightText(*this, 0));
    isFalling = false;
    myBool = true;
    setShown(instructionText, true);
    saved = false;
    started = false;
    ready = false;
    planesN = zeppelinN = 0;
    setShown(gameOverPanel, false);
    setShown(fallPanel, false);
    setShown(cityPanel, false);
    setShown(shopPanel, false);
    setShown(normalPanel, true);
    if (rb) {
        rb->gravityScale = 0;
        rb->velocity = {0, 0};
    }
    transform().setPosition(startPosition);
    transform().setLocalScale(startScale);
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->transform().setPosition(startCameraPos);
        cam->orthographicSize = startCameraSize;
    }
    transform().setLocalEulerAngles({0, 0, 0});
    strike = perfectStrike = 0;
    auto setX = [](eng::GameObject* o, float x) {
        eng::Vec3 p = o->transform().position();
        o->transform().setPosition({x, p.y, p.z});
    };
    setX(leftBoundary, startLeftPos);
    setX(rightBoundary, startRightPos);
    newRows = {};
    blocksNum = 1;
    metalPart = startMetalPart;
    setShown(metalPart, true);
    metalPart->transform().setPosition(startMetalPosition);
    if (auto* sr = metalPart->getComponent<eng::SpriteRenderer>()) sr->setSprite(startMetalSprite);
    placed = false;
    if (animator) animator->setEnabled(true);
    if (currentBuilding) {
        gameObject()->scene()->destroy(currentBuilding);
        currentBuilding = nullptr;
    }
    floors = std::make_shared<FloorList>();
    constsructionBlocks.clear();
    placeHeroForSkin();
}
