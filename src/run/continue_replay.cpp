// The one continue of a run (back on the beam after the rewarded ad, then a tap to go on)
// and the reset for the next run after a game over.
#include "audio/menus.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/skins.h"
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

// Undoes what fallTest and fallingStep changed, using the scale, camera and height that fallTest
// stored. It leaves the run ready but not started, and resumeTapStep takes it from there. The
// offer's timer and the fall's pace stay as they are, because fallTest sets them anew at the next
// fall.
void ContinueAndReplay::saveTovik() {
    FallAndGameOver& fall = fallAndGameOver();
    BeamWalk& beam = beamWalk();
    RunPhase& run = runPhase();
    // Only a falling hero who has not hit the ground can be saved.
    if (!run.isFalling || run.built) return;
    setShown(fall.fallPanel, false);
    run.ready = true;
    // fallTest makes no second offer while this is set; ReplayLevel clears it.
    run.saved = true;
    run.isFalling = false;
    // Both are needed: without gravity alone, the body would keep drifting at the speed it had
    // fallen to.
    if (beam.rb) {
        beam.rb->gravityScale = 0;
        beam.rb->velocity = {0, 0};
    }
    hero().transform().setLocalScale(fall.lastScale);
    hero().transform().setLocalEulerAngles({0, 0, 0});
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->transform().setPosition(fall.lastCamPos);
        cam->orthographicSize = fall.lastCamSize;
    }
    run.started = false;
    skyTraffic().planesN = skyTraffic().zeppelinN = 0;
    setShown(continueText, true);
    // A slightly wider beam, re-centred; the hero stands 0.2 inside the end he walked away
    // from, still facing the way he walked, at the height he fell from.
    perfectStreak().widen(saveIncrese);
    // Read after widen, so that the centre, the hero's place and the crop all follow the wider
    // beam.
    const float leftX = beam.leftBoundary->transform().position().x;
    const float rightX = beam.rightBoundary->transform().position().x;
    const eng::Vec3 beamPos = beam.metalPart->transform().position();
    beam.metalPart->transform().setPosition({(leftX + rightX) / 2, beamPos.y, beamPos.z});
    const eng::Vec3 heroPos = heroPosition();
    // With ends at -1 and 2 the beam's centre is 0.5; the hero stands at -0.8 if he walks right,
    // at 1.8 if he walks left.
    hero().transform().setPosition({run.myBool ? leftX + 0.2f : rightX - 0.2f, fall.lastPos, heroPos.z});
    // The first block texture, whatever the floor count.
    if (!beam.blockTextures.empty())
        beam.applyBeamCrop(beam.metalPart, beam.blockTextures[0], rightX - leftX, (leftX + rightX) / 2);
}

// On false nothing has changed, so the run goes on waiting for its tap. Clearing ready makes this
// succeed once per continue, and later taps are left to the cut.
bool ContinueAndReplay::resumeTapStep() {
    RunPhase& run = runPhase();
    // A tap on a panel over the run is the panel's.
    if (!run.ready || !eng::Input::getMouseButtonDown() || ModalStack::top()) return false;
    run.started = true;
    menus().closeSoundMenu();
    run.ready = false;
    run.firstStart = true;
    setShown(continueText, false);
    return true;
}

void ContinueAndReplay::ReplayLevel() {
    CityBuildings& city = cityBuildings();
    FallAndGameOver& fall = fallAndGameOver();
    BeamWalk& beam = beamWalk();
    RunPhase& run = runPhase();
    // GameOver returns at once while this is set, so the next run could not end without the reset.
    run.built = false;
    if (!city.measureCanvases.empty()) setShown(city.measureCanvases[0], false);
    for (int ind : fall.rewardsList) itemsAndQuests().openRewardPanel(ind);
    fall.rewardsList.clear();
    runTower().countNumber = 0;
    if (heightReadout().countText) heightReadout().countText->setText(heightText(0));
    run.isFalling = false;
    run.myBool = true;
    setShown(instructionText, true);
    run.saved = false;
    run.started = false;
    run.ready = false;
    skyTraffic().planesN = skyTraffic().zeppelinN = 0;
    setShown(fall.gameOverPanel, false);
    setShown(fall.fallPanel, false);
    setShown(cityView().cityPanel, false);
    setShown(shop().shopPanel, false);
    setShown(normalPanel, true);
    // GameOver leaves the body under full gravity, so it has to be stopped before the hero is put
    // back.
    if (beam.rb) {
        beam.rb->gravityScale = 0;
        beam.rb->velocity = {0, 0};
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
    setX(beam.leftBoundary, beam.startLeftPos);
    setX(beam.rightBoundary, beam.startRightPos);
    beam.newRows = {};
    beam.blocksNum = 1;
    // After cuts metalPart is the newest row, so it must point to the scene's beam again before
    // the lines below show, place and redraw it.
    beam.metalPart = beam.startMetalPart;
    setShown(beam.metalPart, true);
    beam.metalPart->transform().setPosition(startMetalPosition);
    if (auto* sr = beam.metalPart->getComponent<eng::SpriteRenderer>()) sr->setSprite(startMetalSprite);
    lots().placed = false;
    // GameOver switched the animator off.
    if (skins().animator) skins().animator->setEnabled(true);
    if (city.currentBuilding) {
        hero().scene()->destroy(city.currentBuilding);
        city.currentBuilding = nullptr;
    }
    // A new list instead of clearing the old one: any other holder of the shared list keeps its
    // floors.
    runTower().floors = std::make_shared<FloorList>();
    // Drops only the pointers; the rows themselves stay in allBlocks for reuse.
    beam.constsructionBlocks.clear();
    // Comes after the hero's start position is restored, because florDistance is measured from his
    // y.
    run.placeHeroForSkin();
}
