// The controller itself: start-up, the start of a run and the frame step that drives the
// run; every step is defined in the file of its feature.
#include "run/player_manager.h"

#include "audio/menus.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/city_sharing.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "city/screen_fit.h"
#include "city/second_district.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/skins.h"
#include "economy/wallet.h"
#include "platform/camera.h"
#include "platform/expect.h"
#include "platform/input.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/height_text.h"
#include "run/hero.h"
#include "run/last_cut.h"
#include "run/perfect_streak.h"
#include "run/run_pause.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "run/sky_traffic.h"
#include "saved/keys.h"
#include "saved/save_system.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

PlayerManager* PlayerManager::instance = nullptr;

namespace {
// Every part is reached through the one controller. Reaching for it where there is none is a
// mistake of the caller's: a Debug build stops on it, a release build says so once and hands
// out a spare that nothing else reads, so the game goes on.
PlayerManager& controller() {
    if (TOVIK_EXPECT(PlayerManager::instance,
                     "a part of the controller was asked for with no controller in the scene (before it "
                     "was built, or after it came down)"))
        return *PlayerManager::instance;
    static PlayerManager* spare = new PlayerManager;
    return *spare;
}
}  // namespace

bool controllerPresent() { return PlayerManager::instance != nullptr; }
eng::GameObject& hero() {
    if (eng::GameObject* o = controller().gameObject()) return *o;
    static eng::GameObject* spare = new eng::GameObject(nullptr, "spare hero");
    return *spare;
}
RunPhase& runPhase() { return controller(); }
BeamWalk& beamWalk() { return controller(); }
LastCut& lastCut() { return controller(); }
RunTower& runTower() { return controller(); }
FirstMoveHint& firstMoveHint() { return controller(); }
PerfectStreak& perfectStreak() { return controller(); }
FallAndGameOver& fallAndGameOver() { return controller(); }
ContinueAndReplay& continueAndReplay() { return controller(); }
RunPause& runPause() { return controller(); }
SkyTraffic& skyTraffic() { return controller(); }
HeightReadout& heightReadout() { return controller(); }
Menus& menus() { return controller(); }
CityBuildings& cityBuildings() { return controller(); }
CityView& cityView() { return controller(); }
Lots& lots() { return controller(); }
SecondDistrict& secondDistrict() { return controller(); }
CitySharing& citySharing() { return controller(); }
ScreenFit& screenFit() { return controller(); }
Wallet& wallet() { return controller(); }
Skins& skins() { return controller(); }
ItemsAndQuests& itemsAndQuests() { return controller(); }
Shop& shop() { return controller(); }

eng::Vec3 heroPosition() { return hero().transform().position(); }

void PlayerManager::awake() { instance = this; }

void PlayerManager::onCollisionEnter2D(eng::GameObject* other) {
    if (other && other->name() == "ground" && !built && isFalling && !adHoldsFall) GameOver();
}

void PlayerManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void RunPhase::placeHeroForSkin() {
    const float standY = (skins().skin >= 0 && skins().skin < int(skins().skinY.size()))
                             ? skins().skinY[size_t(skins().skin)]
                             : 0.f;
    beamWalk().targetHeight = standY;
    beamWalk().florDistance = standY - beamWalk().startMetalPos;
    const eng::Vec3 heroPos = heroPosition();
    hero().transform().setPosition({heroPos.x, standY, heroPos.z});
}

void PlayerManager::start() {
    auto& st = eng::store();
    city1 = st.getInt(keys::city1) == 1;
    firstMove = st.getInt(keys::firstMove) == 0;
    if (!allSet) setShown(shopPanel, true);
    SetCameraSize();
    myBool = true;
    setShown(instructionText, true);
    started = false;
    planesN = zeppelinN = 0;
    ft = st.getInt(keys::ft) == 1;
    st.setInt(keys::skinOwned(0), 1);
    setShown(gameOverPanel, false);
    setShown(fallPanel, false);
    // The start snapshot that every run returns to.
    rb = gameObject()->getComponent<eng::RigidBody2D>();
    startPosition = heroPosition();
    startScale = transform().localScale();
    eng::Camera* cam = eng::Camera::main();
    if (cam) {
        startCameraPos = cam->transform().position();
        startCameraSize = cam->orthographicSize;
    }
    myBool = true;
    isFalling = false;
    if (rb) rb->gravityScale = 0;
    strike = perfectStrike = 0;
    startLeftPos = leftBoundary->transform().position().x;
    startRightPos = rightBoundary->transform().position().x;
    newRows = {};
    blocksNum = 1;
    floors = std::make_shared<FloorList>();
    constsructionBlocks.clear();
    startMetalPart = metalPart;
    startMetalPosition = metalPart->transform().position();
    if (!blockTextures.empty()) {
        startMetalSprite = eng::Sprite::whole(blockTextures[0]);
        if (auto* sr = metalPart->getComponent<eng::SpriteRenderer>()) sr->setSprite(startMetalSprite);
    }
    buildings = City{};
    buildingsObjects = {};
    // The styles decide which saved buildings are valid; without them nothing is read.
    if (!textures.empty())
        if (auto loaded = SaveSystem::LoadBuildings(int(textures.size()))) buildings = *loaded;
    for (auto& b : buildings)
        if (b) BuildABuilding(b, false, -1);
    // The first-run grant.
    if (st.getInt(keys::firstTime) == 0) {
        st.setInt(keys::firstTime, 1);
        st.setInt(keys::money, 500);
        st.setInt(keys::diamonds, 30);
    }
    for (auto* t : moneyTexts)
        if (t) t->setText(WriteAmount(st.getInt(keys::money)));
    for (auto* t : diamondTexts)
        if (t) t->setText(WriteAmount(st.getInt(keys::diamonds)));
    changeSkin();
    placeHeroForSkin();
    placed = false;
    for (auto* t : ftTexts)
        if (t) t->setText(unitLabel(ft));
    showHeightMark();
    for (auto* t : highscoreTexts)
        if (t) t->setText(highscoreText(st.getInt(keys::highScore)));
    orderNumbers.fill(1);
    if (st.getInt(keys::city1) == 1) setShown(forest, false);
    countNumber = 0;
    if (countText) countText->setText(heightText(0));
}

void RunPhase::startGame() {
    setShown(continueAndReplay().instructionText, false);
    setShown(continueAndReplay().continueText, false);
    started = true;
    menus().closeSoundMenu();
    firstStart = true;
    setShown(heightReadout().counterTextObject, true);
    for (auto* t : heightReadout().highscoreTexts)
        if (t) setShown(t->gameObject(), true);
    setShown(menus().logo, false);
}

void PlayerManager::update() {
    // The app's return may pause the run before anything of it moves.
    pauseStep();
    perfectTimerStep();
    // The walk pauses under the city view, a full-screen panel and the game-over panel (a
    // falling hero keeps his sideways drift until the game is over).
    if (started && !cityPanelShown() && !ModalStack::runHeld() && !gameOverPanelShown()) walkStep();
    if (resumeTapStep()) return;
    cityAnimationStep();
    // The gate: a full-screen panel (the shop, a chest, a dialog...) stops the rest, and so
    // does an idle or resumable run outside the city.
    if (ModalStack::runHeld() || (!started && !cityPanelShown())) return;
    skyDriftStep();
    if (!cityPanelShown()) {
        // The run view.
        if (isFalling) {
            fallingStep();
            return;
        }
        if (fallTest()) return;
        // A tap anywhere cuts, once the hero has risen to targetHeight.
        if (eng::Input::getMouseButtonDown() && heroPosition().y >= targetHeight) cutStep();
        riseStep();
        rowSnapStep();
        return;
    }
    cityStep();
}
