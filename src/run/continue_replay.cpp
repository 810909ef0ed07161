// The one continue of a run (back on the beam after the rewarded ad, then a tap to go on)
// and the reset for the next run after a game over.
#include "audio/menus.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "run/height_text.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "run/sky_traffic.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

void ContinueAndReplay::saveTovik() {
    // Only a falling hero who has not hit the ground can be saved.
    if (!runPhase().isFalling || runPhase().built) return;
    setShown(fallAndGameOver().fallPanel, false);
    runPhase().ready = true;
    runPhase().saved = true;
    runPhase().isFalling = false;
    if (beamWalk().rb) {
        beamWalk().rb->gravityScale = 0;
        beamWalk().rb->velocity = {0, 0};
    }
    hero().transform().setLocalScale(fallAndGameOver().lastScale);
    hero().transform().setLocalEulerAngles({0, 0, 0});
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->transform().setPosition(fallAndGameOver().lastCamPos);
        cam->orthographicSize = fallAndGameOver().lastCamSize;
    }
    runPhase().started = false;
    skyTraffic().planesN = skyTraffic().zeppelinN = 0;
    setShown(continueText, true);
    // A slightly wider beam, re-centred; the hero stands 0.2 inside the end he walked away
    // from, still facing the way he walked, at the height he fell from.
    perfectStreak().widen(saveIncrese);
    const float leftX = beamWalk().leftBoundary->transform().position().x;
    const float rightX = beamWalk().rightBoundary->transform().position().x;
    const eng::Vec3 beamPos = beamWalk().metalPart->transform().position();
    beamWalk().metalPart->transform().setPosition({(leftX + rightX) / 2, beamPos.y, beamPos.z});
    const eng::Vec3 heroPos = heroPosition();
    hero().transform().setPosition(
        {runPhase().myBool ? leftX + 0.2f : rightX - 0.2f, fallAndGameOver().lastPos, heroPos.z});
    // The first block texture, whatever the floor count.
    if (!beamWalk().blockTextures.empty())
        beamWalk().applyBeamCrop(beamWalk().metalPart, beamWalk().blockTextures[0], rightX - leftX,
                                 (leftX + rightX) / 2);
}

bool ContinueAndReplay::resumeTapStep() {
    // A tap on a panel over the run is the panel's.
    if (!runPhase().ready || !eng::Input::getMouseButtonDown() || ModalStack::top()) return false;
    runPhase().started = true;
    menus().closeSoundMenu();
    runPhase().ready = false;
    runPhase().firstStart = true;
    setShown(continueText, false);
    return true;
}

void ContinueAndReplay::ReplayLevel() {
    runPhase().built = false;
    if (!cityBuildings().measureCanvases.empty()) setShown(cityBuildings().measureCanvases[0], false);
    for (int ind : fallAndGameOver().rewardsList) itemsAndQuests().openRewardPanel(ind);
    fallAndGameOver().rewardsList.clear();
    runTower().countNumber = 0;
    if (heightReadout().countText) heightReadout().countText->setText(heightText(0));
    runPhase().isFalling = false;
    runPhase().myBool = true;
    setShown(instructionText, true);
    runPhase().saved = false;
    runPhase().started = false;
    runPhase().ready = false;
    skyTraffic().planesN = skyTraffic().zeppelinN = 0;
    setShown(fallAndGameOver().gameOverPanel, false);
    setShown(fallAndGameOver().fallPanel, false);
    setShown(cityView().cityPanel, false);
    setShown(shop().shopPanel, false);
    setShown(normalPanel, true);
    if (beamWalk().rb) {
        beamWalk().rb->gravityScale = 0;
        beamWalk().rb->velocity = {0, 0};
    }
    hero().transform().setPosition(startPosition);
    hero().transform().setLocalScale(startScale);
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->transform().setPosition(startCameraPos);
        cam->orthographicSize = startCameraSize;
    }
    hero().transform().setLocalEulerAngles({0, 0, 0});
    perfectStreak().strike = perfectStreak().perfectStrike = 0;
    auto setX = [](eng::GameObject* o, float x) {
        eng::Vec3 p = o->transform().position();
        o->transform().setPosition({x, p.y, p.z});
    };
    setX(beamWalk().leftBoundary, beamWalk().startLeftPos);
    setX(beamWalk().rightBoundary, beamWalk().startRightPos);
    beamWalk().newRows = {};
    beamWalk().blocksNum = 1;
    beamWalk().metalPart = beamWalk().startMetalPart;
    setShown(beamWalk().metalPart, true);
    beamWalk().metalPart->transform().setPosition(startMetalPosition);
    if (auto* sr = beamWalk().metalPart->getComponent<eng::SpriteRenderer>()) sr->setSprite(startMetalSprite);
    lots().placed = false;
    if (fallAndGameOver().animator) fallAndGameOver().animator->setEnabled(true);
    if (cityBuildings().currentBuilding) {
        hero().scene()->destroy(cityBuildings().currentBuilding);
        cityBuildings().currentBuilding = nullptr;
    }
    runTower().floors = std::make_shared<FloorList>();
    beamWalk().constsructionBlocks.clear();
    runPhase().placeHeroForSkin();
}
