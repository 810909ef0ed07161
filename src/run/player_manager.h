#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "saved/building.h"

class item;

// The game controller and hub: a component on the hero. It holds the run's state and the
// fields of the city, wallet, skins, items' dialogs, shop and sound menu; each operation
// is defined in the file of the feature it belongs to.
class PlayerManager : public eng::Behaviour<PlayerManager> {
public:
    static PlayerManager* instance;

    // --- Run state -------------------------------------------------------------------
    bool started = false;
    bool ready = false;
    bool firstStart = false;
    bool isFalling = false;
    bool built = false;
    bool saved = false;
    bool placed = false;
    bool myBool = true;
    bool firstMove = false;
    bool countMode = false;  // scene value
    bool ft = false;
    bool allSet = false;

    // --- Hero, beam and floors ---------------------------------------------------------
    eng::GameObject* leftBoundary = nullptr;
    eng::GameObject* rightBoundary = nullptr;
    float startLeftPos = 0, startRightPos = 0;
    eng::GameObject* metalPart = nullptr;
    eng::GameObject* startMetalPart = nullptr;
    eng::GameObject* drill = nullptr;
    eng::GameObject* end = nullptr;
    eng::RigidBody2D* rb = nullptr;
    float speed = 0;
    float speedMultiplyer = 1.0f;
    float cameraMovementMultiplyer = 0.5f;
    float targetHeight = 0;
    float floorHeight = 0;
    eng::Vec3 upVector;
    float florDistance = 0;
    float startMetalPos = 0;
    eng::GameObject* metalPieceTemplate = nullptr;
    eng::GameObject* metalTemplate = nullptr;
    std::vector<eng::TexturePtr> blockTextures;
    std::array<eng::GameObject*, 3> newRows{};
    std::vector<eng::GameObject*> allBlocks;
    int blocksNum = 1;
    std::shared_ptr<FloorList> floors = std::make_shared<FloorList>();
    std::vector<eng::GameObject*> constsructionBlocks;
    eng::GameObject* firstMovePos = nullptr;
    eng::GameObject* firstMoveText = nullptr;
    Sound drillSound = Sound::NormalHit;
    float maxYPosition = 0;

    // --- Perfect cuts ------------------------------------------------------------------
    float perfectCriteria = 0;
    float increse = 0;
    int strike = 0;
    int perfectStrike = 0;
    eng::Text* perfectText = nullptr;
    float startPerfectTimer = 0;
    float perfectTimer = 0;

    // --- Fall and game over ------------------------------------------------------------
    eng::SpriteRenderer* groundSprite = nullptr;
    float zoomOutSpeed = 0;
    float startFallingCounter = 0;
    float fallCounter = 0;
    float lastPos = 0;
    eng::Vec3 lastScale;
    eng::Vec3 lastCamPos;
    float lastCamSize = 0;
    eng::GameObject* fallPanel = nullptr;
    eng::GameObject* gameOverPanel = nullptr;
    eng::Text* earnedText = nullptr;
    eng::GameObject* newHighscore = nullptr;
    std::vector<int> rewardGoals;
    std::vector<item*> rewardItems;
    int deathsGoal = 0;
    std::vector<int> rewardsList;
    eng::Animator* animator = nullptr;

    // --- Continue and replay -----------------------------------------------------------
    float saveIncrese = 0;
    eng::Vec3 startPosition;
    eng::Vec3 startScale;
    eng::Vec3 startCameraPos;
    float startCameraSize = 0;
    eng::Vec3 startMetalPosition;
    eng::SpritePtr startMetalSprite;
    eng::GameObject* normalPanel = nullptr;
    eng::GameObject* continueText = nullptr;
    eng::GameObject* instructionText = nullptr;

    // --- Sky traffic -------------------------------------------------------------------
    eng::GameObject* plane = nullptr;
    eng::GameObject* zeppelin = nullptr;
    int planesN = 0, zeppelinN = 0;
    std::vector<float> planePositions, zeppelingPositions;
    eng::SpriteRenderer* planeRenderer = nullptr;
    eng::SpriteRenderer* zeppelinRenderer = nullptr;
    std::vector<eng::SpritePtr> planeSprites, zeppelinSprites;
    eng::Vec3 planeSpeed, zeppelinSpeed;
    eng::Vec2 planeStart, zeppelinStart;

    // --- Height readout ----------------------------------------------------------------
    int countNumber = 0;
    eng::Text* countText = nullptr;
    eng::Text* scoreText = nullptr;
    eng::GameObject* counterTextObject = nullptr;
    std::vector<eng::Text*> highscoreTexts;
    std::vector<eng::Text*> ftTexts;
    std::array<eng::GameObject*, 2> hightMarks{};
    std::vector<eng::WorldText*> measureTexts;  // world-space labels beside the buildings

    // --- Menus -------------------------------------------------------------------------
    eng::GameObject* logo = nullptr;
    eng::GameObject* soundMenu = nullptr;
    eng::GameObject* shopBtn = nullptr;
    eng::GameObject* cityBtn = nullptr;
    std::vector<eng::GameObject*> chestButtons;

    // --- City save and buildings -------------------------------------------------------
    City buildings{};
    std::array<eng::GameObject*, kCityLots> buildingsObjects{};
    eng::GameObject* cityRoot = nullptr;
    int style = 0;
    int buildingStyle = 0;
    std::vector<eng::TexturePtr> textures;
    std::vector<float> blockScales;
    eng::GameObject* blockTemplate = nullptr;
    std::vector<eng::GameObject*> roofTemplates;
    std::vector<eng::TexturePtr> roofTextures;
    std::vector<float> roofHeights;
    std::vector<float> textureEnds;
    std::array<int, kCityLots> orderNumbers{};
    eng::GameObject* currentBuilding = nullptr;
    std::vector<eng::GameObject*> measureCanvases;
    eng::GameObject* top = nullptr;
    std::array<eng::GameObject*, kCityLots> tops{};

    // --- City view and lots ------------------------------------------------------------
    eng::GameObject* cityPanel = nullptr;
    eng::GameObject* buildingPlacers = nullptr;
    std::array<eng::SpriteRenderer*, kCityLots> placeHoldersSprites{};
    eng::Color availableHolder, takenHolder;
    eng::GameObject* replaceDialog = nullptr;
    eng::GameObject* newCityDialog = nullptr;
    int removingBuildingPos = 0;
    eng::GameObject* removingBuilding = nullptr;
    float removingPart = 0;
    float buildingPart = 0;
    eng::Vec3 startFallingVector;
    eng::Vec3 fallingVector;
    float fallMultiplyer = 1;
    eng::GameObject* downBtn = nullptr;
    eng::GameObject* upBtn = nullptr;
    eng::GameObject* leftBtn = nullptr;
    eng::GameObject* rightBtn = nullptr;
    eng::SpriteRenderer* right = nullptr;
    bool topVisible = false;
    bool city1 = false;
    eng::GameObject* forest = nullptr;
    int removeCost = 0;
    eng::Vec3 normalCameraPos;
    float normalCameraSize = 0;
    eng::Color cityBackgroundColor;
    eng::Color normalColor;

    // --- Screen fit --------------------------------------------------------------------
    float aCamSize = 0, bCamSize = 0;
    float aCamPos = 0, bCamPos = 0;
    float aMaxYPos = 0, bMaxYPos = 0;
    float aZoomSpeed = 0, bZoomSpeed = 0;
    eng::Vec3 aCityCameraPos, bCityCameraPos;
    float aCityCameraSize = 0, bCityCameraSize = 0;
    float aHeightMeterPos = 0, bHeightMeterPos = 0;
    float aRes = 0, bRes = 0;
    float res = 0;
    eng::GameObject* heightMeter = nullptr;
    eng::Vec3 cityCameraPos;
    float cityCameraSize = 0;

    // --- Wallet ------------------------------------------------------------------------
    std::vector<eng::Text*> moneyTexts;
    std::vector<eng::Text*> diamondTexts;
    eng::GameObject* diamondsPanel = nullptr;

    // --- Skins -------------------------------------------------------------------------
    int skin = 0;
    std::vector<float> skinY;
    std::vector<eng::SpritePtr> skinSprites;
    std::vector<std::string> skinStateNames;
    eng::SpriteRenderer* spriteRenderer = nullptr;
    std::vector<eng::Color> colors;

    // --- Items, quests and rewards -----------------------------------------------------
    eng::GameObject* itemDialog = nullptr;
    std::vector<eng::GameObject*> questDialogs;
    item* lockedItem = nullptr;
    int itemCost = 0;
    eng::Text* costText = nullptr;
    std::vector<eng::GameObject*> rewardPanels;

    // --- Shop panels and backgrounds ---------------------------------------------------
    eng::GameObject* shopPanel = nullptr;
    std::vector<eng::GameObject*> shopPanels;
    std::vector<eng::Image*> shopPanelBtnImages;
    eng::Color normal, selected;
    std::vector<eng::Text*> valueTexts;
    std::vector<eng::GameObject*> backgrounds;
    std::vector<eng::GameObject*> backgroundBuildings;

    // --- Engine hooks ------------------------------------------------------------------
    bool ticks() const override { return true; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onCollisionEnter2D(eng::GameObject* other) override;

    // --- Run (run/) --------------------------------------------------------------------
    void startGame();
    void writeFloor();
    void GameOver();
    void saveTovik();
    void ReplayLevel();
    void swapMetrics();

    // --- City (city/) ------------------------------------------------------------------
    void SetCameraSize();
    void BuildABuilding(const BuildingPtr& building, bool removing, int pos);
    float countBuildingHeight(int pos);
    void openCityView();
    void closeCityView();
    void sellBuilding();
    void buyBuilding();
    bool checkForBuilding(int pos);
    void openDialog(int pos);
    void closeDialog();
    void RemoveBuilding(bool withDiamonds);
    void addBuilding(int pos, bool removing);
    void openCityDialog();
    void closeCityDialog();
    void BuyCitySpace();

    // --- Economy (economy/) ------------------------------------------------------------
    void changeMoney(int amount);
    void changeDiamonds(int amount);
    void addCoins();
    void addDiamonds();
    static std::string WriteAmount(int amount);
    void openDiamondsPanel();
    void closeDiamondsPanel();
    void changeSkin();
    void skinReward();
    void Unlock();
    void closeItemDialog();
    void closeQuestDialogs();
    void openRewardPanel(int ind);
    void closeRewardPanel(int ind);
    void openShopPanel();
    void closeShopPanel(bool click);
    void openPanel(int panelNum);
    void SwitchBackground();
    void SwitchBuildings();
    void hideButtons();
    void RevealButtons();

    // --- Sound menu (audio/) -----------------------------------------------------------
    void openSoundMenu();
    void closeSoundMenu();

    // --- Steps of the frame, each defined with its feature -------------------------------
    void perfectTimerStep();
    void walkStep();
    bool resumeTapStep();
    void cityAnimationStep();
    void skyDriftStep();
    void skyTriggerStep();
    void fallingStep();
    bool fallTest();
    void cutStep();
    void riseStep();
    void rowSnapStep();
    void cityStep();
    void handlePerfect();
    void widen(float amount);
    void applyBeamCrop(eng::GameObject* obj, const eng::TexturePtr& tex, float width, float centreX);
    void placeHeroForSkin();
    void moveTopMarker(bool park);

    // The hero's world position (the controller sits on the hero's object).
    eng::Vec3 heroPosition() const { return transform().position(); }
    bool cityPanelShown() const;
    bool shopPanelShown() const;
    bool gameOverPanelShown() const;
};

// Shows or hides an object that may be missing from a trimmed-down test scene.
void setShown(eng::GameObject* o, bool shown);
bool isShown(const eng::GameObject* o);
