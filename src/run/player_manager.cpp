// The controller itself: start-up, the start of a run and the frame step that drives the
// run; every step is defined in the file of its feature.
#include "run/player_manager.h"

#include "audio/sound_maker.h"
#include "platform/input.h"
#include "platform/key_value_store.h"
#include "platform/time.h"
#include "run/height_text.h"
#include "saved/keys.h"
#include "saved/save_system.h"
#include "ui/modal_stack.h"

PlayerManager* PlayerManager::instance = nullptr;

void setShown(eng::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}
bool isShown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

bool PlayerManager::cityPanelShown() const { return isShown(cityPanel); }
bool PlayerManager::shopPanelShown() const { return isShown(shopPanel); }
bool PlayerManager::gameOverPanelShown() const { return isShown(gameOverPanel); }

void PlayerManager::awake() { instance = this; }

void PlayerManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerManager::placeHeroForSkin() {
    const float standY = (skin >= 0 && skin < int(skinY.size())) ? skinY[size_t(skin)] : 0.f;
    targetHeight = standY;
    florDistance = standY - startMetalPos;
    const eng::Vec3 hero = heroPosition();
    transform().setPosition({hero.x, standY, hero.z});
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
    showHeightMark(*this);
    for (auto* t : highscoreTexts)
        if (t) t->setText(highscoreText(*this, st.getInt(keys::highScore)));
    orderNumbers.fill(1);
    if (st.getInt(keys::city1) == 1) setShown(forest, false);
    countNumber = 0;
    if (countText) countText->setText(heightText(*this, 0));
}

void PlayerManager::startGame() {
    setShown(instructionText, false);
    setShown(continueText, false);
    started = true;
    closeSoundMenu();
    firstStart = true;
    setShown(counterTextObject, true);
    for (auto* t : highscoreTexts)
        if (t) setShown(t->gameObject(), true);
    setShown(logo, false);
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
