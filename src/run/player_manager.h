#pragma once
// The game controller: the state of the run and of every feature that hangs off it, and
// the operations that the buttons, the items, the chests and the ads call.
#include <array>
#include <memory>
#include <optional>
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
class CitySky;
class PostcardOverlay;

// The game controller and hub: a component on the hero's object, so its transform, its 2D
// body and its collisions are the hero's. It holds the run's state and the fields of the
// city, wallet, skins, items, shop and sound menu. Fields and operations are grouped by
// feature; the head of each group names the file that defines the group's operations.
//
// Reading the field comments: what the field means and its unit, then who writes it in
// brackets. "(scene)" is set once when the scene is built (src/content) and only read
// afterwards; any other name is the operation or step that writes it, "off:" the ones that
// clear it. Lengths and positions are in world units (100 pixels of art) unless the comment
// says otherwise; "per tick" is per 0.017 s of frame time, the pace walking and rising are
// tuned to; "per frame" is per frame, whatever its length.
class PlayerManager : public eng::Behaviour<PlayerManager> {
public:
    /// The one controller of the scene, set in awake; every other component reaches it here.
    static PlayerManager* instance;

    // --- Run state, start-up and the frame step (run/player_manager.cpp) ---------------
    // Together the flags give the run's state: idle, walking, falling, over or resumable.
    bool started = false;     // a run is under way (startGame, resume tap; off: saveTovik, ReplayLevel)
    bool ready = false;       // waiting for the tap that resumes a continued run (saveTovik; off: that tap)
    bool firstStart = false;  // a run began since the load: menus show the readout, not the logo (startGame)
    bool isFalling = false;   // the hero has stepped off the beam (fall test; off: saveTovik, ReplayLevel)
    bool built = false;       // GameOver has run; it runs once per run (GameOver; off: ReplayLevel)
    bool saved = false;       // the continue was used; no second offer this run (saveTovik; off: ReplayLevel)
    bool myBool = true;       // walking towards +x (rightBoundary), else -x; every cut turns it back

    bool ticks() const override { return true; }
    void awake() override;
    /// Start-up: reads the stored flags, fits the camera, takes the start snapshot, rebuilds
    /// the saved city, grants the first-run balances, applies the skin and writes the texts.
    void start() override;
    /// The frame step: the pause on the app's return, the "Perfect!" timer, the walk, the
    /// resume tap, the city animations; then, unless a full-screen panel holds the run
    /// (ui/modal_stack.h) or nothing runs, the sky drift and either the run view (falling,
    /// fall test, cut, rise, row snap) or the city view's controls.
    void update() override;
    void onDestroy() override;
    /// The hero's body touched a collider: the object named "ground" ends a fall.
    void onCollisionEnter2D(eng::GameObject* other) override;

    /// The start button: hides the instructions, closes the sound menu, shows the readout.
    void startGame();
    /// Stands the hero at the height of the worn skin; sets targetHeight and florDistance.
    void placeHeroForSkin();
    /// The hero's world position (the controller sits on the hero's object).
    eng::Vec3 heroPosition() const { return transform().position(); }
    bool cityPanelShown() const;
    bool shopPanelShown() const;
    bool gameOverPanelShown() const;

    // --- Beam walk and cut (run/beam.cpp) ----------------------------------------------
    // The walk and the rise are given per tick of this many seconds and scaled by the frame
    // time, so they run at the same pace at any frame rate.
    static constexpr float kMotionTick = 0.017f;
    eng::GameObject* leftBoundary = nullptr;    // its x is the beam's left end (scene; moved by cuts)
    eng::GameObject* rightBoundary = nullptr;   // its x is the beam's right end (scene; moved by cuts)
    float startLeftPos = 0;                     // left end's x at start-up: the full width (start-up)
    float startRightPos = 0;                    // right end's x at start-up: the full width (start-up)
    eng::GameObject* metalPart = nullptr;       // the beam: the scene's, then each cut's newest row (cut)
    eng::GameObject* startMetalPart = nullptr;  // the scene's own beam, put back for each run (start-up)
    eng::GameObject* drill = nullptr;           // the cut point, a child of the hero (scene)
    eng::GameObject* end = nullptr;             // fall-test point, a child of the hero ahead of drill (scene)
    eng::RigidBody2D* rb = nullptr;             // the hero's 2D body; gravity only while falling (start-up)
    float speed = 0;                            // walking distance per tick (scene)
    float speedMultiplyer = 1.0f;               // 0.3 while the hero rises to targetHeight, else 1 (walk)
    float cameraMovementMultiplyer = 0.5f;  // camera's share of a rise: 0.5 below maxYPosition, else 1 (rise)
    float targetHeight = 0;                 // hero's y a cut waits for; + floorHeight per row laid (cut)
    float floorHeight = 0;                  // height of one floor row (scene)
    eng::Vec3 upVector;                     // rise per tick, pointing up (scene)
    float florDistance = 0;                 // height from the hero's y down to the beam (placeHeroForSkin)
    float startMetalPos = 0;                // the beam's y, that florDistance is measured to (scene)
    eng::GameObject* metalPieceTemplate = nullptr;  // cloned for the piece a cut drops (scene)
    eng::GameObject* metalTemplate = nullptr;       // cloned for a new floor row (scene)
    std::vector<eng::TexturePtr> blockTextures;  // beam and row art, one size, 5.6 world units wide (scene)
    std::array<eng::GameObject*, 3> newRows{};   // the latest cut's rows; [blocksNum - 1] is the beam (cut)
    std::vector<eng::GameObject*> allBlocks;     // row pool by floor number, kept across runs (scene, cut)
    int blocksNum = 1;  // rows per cut: 1, or 2 in a full-width streak (handlePerfect)
    // The run's floor records, the beam's width and centre at each floor (writeFloor).
    std::shared_ptr<FloorList> floors = std::make_shared<FloorList>();
    std::vector<eng::GameObject*> constsructionBlocks;  // this run's rows, moved away at game over (cut)
    bool firstMove = false;                   // first play: the first-move hint is armed (start-up; off: cut)
    eng::GameObject* firstMovePos = nullptr;  // its x is where the hint stops the hero (scene)
    eng::GameObject* firstMoveText = nullptr;  // the first-move hint (scene; shown by walk, hidden by cut)
    Sound drillSound = Sound::NormalHit;       // sound of every cut (the worn drill item)
    float maxYPosition = 0;  // hero's y below which the camera rises at half pace (SetCameraSize)
    // What the latest cut did, for the effects that play on it (sparks, recoil, camera kick).
    int cutCount = 0;                // cuts made since the scene loaded; effects watch it change (cut)
    eng::Vec2 lastCutPoint;          // where the latest cut drilled: the drill's x, the beam's y (cut)
    bool lastCutPerfect = false;     // the latest cut was perfect (cut)
    bool lastCutWalkedRight = true;  // the latest cut was made walking towards +x (cut)

    /// Moves the hero along the beam, or holds him at the first-move hint.
    void walkStep();
    /// A tap: drills through the beam, drops the piece beyond the drill (or handles a perfect
    /// cut), re-crops the beam and lays one or two rows under the hero.
    void cutStep();
    /// Raises the hero, the new rows and the camera towards targetHeight.
    void riseStep();
    /// Keeps the newest row, the beam, right under the hero's feet.
    void rowSnapStep();
    /// Appends the beam's width / 0.3 and centre x to floors.
    void writeFloor();
    /// Gives obj the part of tex that a beam `width` wide centred at centreX shows.
    void applyBeamCrop(eng::GameObject* obj, const eng::TexturePtr& tex, float width, float centreX);

    // --- Perfect cuts and streaks (run/perfect.cpp) ------------------------------------
    float perfectCriteria = 0;         // a cut nearer than this to the beam's end is perfect (scene)
    float increse = 0;                 // widening of each end per perfect cut from the third on (scene)
    int strike = 0;                    // perfect cuts in a row (handlePerfect; off: imperfect cut, replay)
    int perfectStrike = 0;             // of them, those made at full width (handlePerfect; off: with strike)
    eng::Text* perfectText = nullptr;  // the "Perfect!" flash (scene)
    float startPerfectTimer = 0;       // seconds "Perfect!" stays up (scene)
    float perfectTimer = 0;            // seconds left until "Perfect!" hides (handlePerfect, timer step)

    /// Counts the streaks, doubles the rows, widens the beam and flashes "Perfect!".
    void handlePerfect();
    /// Widens the beam by `amount` at each end, kept within the start-up span.
    void widen(float amount);
    /// Hides "Perfect!" once its timer runs out.
    void perfectTimerStep();

    // --- Fall and game over (run/fall.cpp) ---------------------------------------------
    eng::SpriteRenderer* groundSprite = nullptr;  // the ground; the zoom-out stops once it shows (scene)
    float zoomOutSpeed = 0;                    // camera view growth per frame of the zoom-out (SetCameraSize)
    float startFallingCounter = 0;             // seconds from the fall to the game over (scene)
    float fallCounter = 0;                     // seconds left until the game over (fall test, falling)
    float lastPos = 0;                         // hero's y when the fall began (fall test)
    eng::Vec3 lastScale;                       // hero's scale when the fall began (fall test)
    eng::Vec3 lastCamPos;                      // camera position when the fall began (fall test)
    float lastCamSize = 0;                     // camera view size when the fall began (fall test)
    eng::GameObject* fallPanel = nullptr;      // the continue offer (scene; fall test, GameOver, saveTovik)
    eng::GameObject* gameOverPanel = nullptr;  // the game-over panel (scene; GameOver, ReplayLevel)
    eng::Text* earnedText = nullptr;           // "Earned: " and 5 coins per floor (scene; GameOver)
    eng::GameObject* newHighscore = nullptr;   // the "New highscore!" ribbon (scene; GameOver)
    std::vector<int> rewardGoals;              // floor counts of the four height goals (scene)
    std::vector<item*> rewardItems;     // [0]-[3] the height goals' prizes, [4]-[6] the deaths goal's (scene)
    int deathsGoal = 0;                 // game overs that earn the deaths goal (scene)
    std::vector<int> rewardsList;       // reward panels earned by the run just ended (GameOver; off: replay)
    eng::Animator* animator = nullptr;  // the hero's animator; skins play on it, off at game over (scene)
    // While the continue offer waits the fall runs slowly; from the Continue press until its
    // ad is over it stands still, so the ground cannot end a run the player is paying for.
    float offerSeconds = 0;    // seconds the offer waits for the player (scene)
    float offerTimeScale = 1;  // pace of the fall while the offer waits, 1 = full (scene)
    float offerTimeLeft = 0;   // seconds the offer still waits; 0 once it is gone (fall test, falling)
    bool adHoldsFall = false;  // the continue ad is showing or its answer is due (falling; off: its end)
    float fallPace = 1;        // pace the hero's body falls at now, 0 to 1 (falling)
    eng::Vec2 fallVelocity;    // the body's velocity at full pace, kept while the fall stands (falling)

    /// The hero's end point is past a beam end: starts the fall (and may offer the continue).
    bool fallTest();
    /// While falling: the game-over timer, the zoom-out, the spin.
    void fallingStep();
    /// Once per run: deaths count, reward goals, the run's building, earnings, high score.
    void GameOver();
    /// The offer's "No thanks": the run ends at once.
    void declineContinue();
    /// How fast the fall runs now: 0 while the ad holds it, the offer's pace while it waits, else 1.
    float fallTimeScale() const;
    /// While falling: the offer's wait, and the stand while its ad holds the fall.
    void offerStep();
    /// Sets the pace the hero's body falls at (gravity and velocity follow it).
    void setFallPace(float pace);

    // --- Continue and replay (run/continue_replay.cpp) ---------------------------------
    float saveIncrese = 0;                    // widening of each beam end by the continue (scene)
    eng::Vec3 startPosition;                  // hero's position at start-up (start-up)
    eng::Vec3 startScale;                     // hero's scale at start-up (start-up)
    eng::Vec3 startCameraPos;                 // camera position after the screen fit (start-up)
    float startCameraSize = 0;                // camera view size after the screen fit (start-up)
    eng::Vec3 startMetalPosition;             // the scene beam's position (start-up)
    eng::SpritePtr startMetalSprite;          // the scene beam's sprite: all of the first texture (start-up)
    eng::GameObject* normalPanel = nullptr;   // the run view's screen panel (scene; shown by ReplayLevel)
    eng::GameObject* continueText = nullptr;  // the tap-to-go-on hint while resumable (scene; saveTovik)
    eng::GameObject* instructionText = nullptr;  // the idle view's instructions (scene; start-up, startGame)

    /// The continue reward: puts the hero back on a wider beam where he fell, waiting for a tap.
    void saveTovik();
    /// The first tap after a continue resumes the run and is not a cut; true ends the frame.
    bool resumeTapStep();
    /// Resets the controller for a new run without a reload, opening the earned reward panels.
    void ReplayLevel();

    // --- Pause and resume (run/run_pause.cpp) ------------------------------------------
    // The app away (platform/app_pause.h) holds everything still. Back in front during a
    // run, the "Paused" overlay (a modal layer that holds the run) waits for a tap, which
    // counts 3-2-1 down before the hero walks on; every other screen simply comes back.
    // The "Paused" overlay (scene; shown by pauseStep, off: the countdown's end).
    eng::GameObject* pausePanel = nullptr;
    float resumeSeconds = 0;   // seconds of the 3-2-1 after the resume tap (scene)
    float resumeTimeLeft = 0;  // seconds the 3-2-1 still runs, 0 while none does (resumeGame, pauseStep)
    int absencesSeen = 0;      // the app's absences answered so far (scene, pauseStep)

    /// First in the frame step: on the app's return during a run, shows the "Paused" overlay;
    /// runs the 3-2-1 and hides the overlay at its end.
    void pauseStep();
    /// The overlay's tap: starts the 3-2-1 (and cuts nothing).
    void resumeGame();
    /// The "Paused" overlay waits for its tap, or the app is away.
    bool paused() const;
    /// A run the player would lose track of: walking or falling, in the run view, with no
    /// panel holding it.
    bool runUnderWay() const;

    // --- Sky traffic (run/sky_traffic.cpp) ---------------------------------------------
    eng::GameObject* plane = nullptr;     // the aeroplane (scene)
    eng::GameObject* zeppelin = nullptr;  // the zeppelin (scene)
    int planesN = 0;    // aeroplane trigger heights passed (sky trigger; off: start-up, continue, replay)
    int zeppelinN = 0;  // zeppelin trigger heights passed (sky trigger; off: with planesN)
    std::vector<float> planePositions;                // aeroplane's trigger heights, world y, rising (scene)
    std::vector<float> zeppelingPositions;            // zeppelin's trigger heights, world y, rising (scene)
    eng::SpriteRenderer* planeRenderer = nullptr;     // the aeroplane's sprite (scene)
    eng::SpriteRenderer* zeppelinRenderer = nullptr;  // the zeppelin's sprite (scene)
    std::vector<eng::SpritePtr> planeSprites;         // the aeroplane's two alternating looks (scene)
    std::vector<eng::SpritePtr> zeppelinSprites;      // the zeppelin's two alternating looks (scene)
    eng::Vec3 planeSpeed;                             // taken off the aeroplane's position per frame (scene)
    eng::Vec3 zeppelinSpeed;                          // taken off the zeppelin's position per frame (scene)
    eng::Vec2 planeStart;     // x where the aeroplane's path begins; y added to the trigger height (scene)
    eng::Vec2 zeppelinStart;  // the same for the zeppelin (scene)

    /// Drifts each craft that is still in the sky (x above -150).
    void skyDriftStep();
    /// During a rise: a craft whose next trigger height the hero passed starts its path.
    void skyTriggerStep();

    // --- Height readout and units (run/height_readout.cpp) -----------------------------
    int countNumber = 0;             // floors of this run; + blocksNum per cut (cut)
    bool countMode = false;          // the readout shows floors instead of a height (scene)
    bool ft = false;                 // heights in feet, else metres (start-up, swapMetrics)
    eng::Text* countText = nullptr;  // the run's height readout (scene)
    eng::Text* scoreText = nullptr;  // a second readout, written only by a cut (scene; optional)
    eng::GameObject* counterTextObject = nullptr;  // the readout's object, shown by startGame (scene)
    std::vector<eng::Text*> highscoreTexts;        // "Highscore: ..." texts (scene)
    std::vector<eng::Text*> ftTexts;               // the unit button's label, "m/ft" or "ft/m" (scene)
    std::array<eng::GameObject*, 2> hightMarks{};  // [0] metre marks, [1] foot marks; one shows (scene)
    std::vector<eng::WorldText*> measureTexts;     // building labels: [0] the run's, [k + 1] lot k's (scene)

    /// The unit button: switches metres and feet and rewrites every height text.
    void swapMetrics();

    // --- Menus (audio/sound_menu.cpp; the shop's hideButtons and RevealButtons too) ----
    eng::GameObject* logo = nullptr;             // the game's logo on the idle screen (scene)
    eng::GameObject* soundMenu = nullptr;        // the sound menu with its three switches (scene)
    eng::GameObject* shopBtn = nullptr;          // the main screen's shop button (scene)
    eng::GameObject* cityBtn = nullptr;          // the main screen's city button (scene)
    std::vector<eng::GameObject*> chestButtons;  // the main screen's chest buttons (scene)

    /// Opens the sound menu in place of the main buttons, or closes it when it is open.
    void openSoundMenu();
    /// Closes the sound menu and brings back the main buttons and the readout or the logo.
    void closeSoundMenu();
    /// The floor counter once a run has begun, else the logo; neither over the city view.
    void showLogoOrCounter();

    // --- Building assembly and the city save (city/building_assembly.cpp) --------------
    // The style tables are indexed by a building's facade style; textures.size() styles.
    City buildings{};  // the saved city: lot k's record in slot k (start-up, addBuilding)
    std::array<eng::GameObject*, kCityLots> buildingsObjects{};  // each lot's drawn building (BuildABuilding)
    eng::GameObject* cityRoot = nullptr;                         // parent of every drawn building (scene)
    int style = 0;                                // style being drawn; the run's is random (BuildABuilding)
    int buildingStyle = 0;                        // the style last drawn (BuildABuilding)
    std::vector<eng::TexturePtr> textures;        // each style's facade, cut into floor slices (scene)
    std::vector<float> blockScales;               // x and y scale of each style's pieces and roof (scene)
    eng::GameObject* blockTemplate = nullptr;     // template of one floor piece (scene)
    std::vector<eng::GameObject*> roofTemplates;  // roof templates, one drawn at random per building (scene)
    std::vector<eng::TexturePtr> roofTextures;    // each style's roof texture (scene)
    std::vector<float> roofHeights;               // each style's roof height over the next floor (scene)
    std::vector<float> textureEnds;               // pixels atop each facade no slice reaches (scene)
    std::array<int, kCityLots> orderNumbers{};   // each lot's sorting base; + 2 per replacement (addBuilding)
    eng::GameObject* currentBuilding = nullptr;  // the run's drawn building (BuildABuilding; off: replay)
    std::vector<eng::GameObject*> measureCanvases;   // holders of measureTexts, same indexes (scene)
    eng::GameObject* top = nullptr;                  // marker at the highest lot roof (scene; moveTopMarker)
    std::array<eng::GameObject*, kCityLots> tops{};  // each lot's roof marker, riding on its building (scene)

    /// Draws a lot building from its record, or the run's building from floors when there is
    /// none; `removing` draws it over a building that sinks on lot `pos`.
    void BuildABuilding(const BuildingPtr& building, bool removing, int pos);
    /// floorHeight times the floors of lot pos's building (0 for an empty lot).
    float countBuildingHeight(int pos);
    /// Moves `top` to the highest lot top, first parking it out of the way when `park`.
    void moveTopMarker(bool park);

    // --- City view and camera (city/city_view.cpp) -------------------------------------
    eng::GameObject* cityPanel = nullptr;  // the city view's panel; the view is open while it shows (scene)
    eng::GameObject* downBtn = nullptr;    // arrow: shows while the camera is above its start (scene)
    eng::GameObject* upBtn = nullptr;      // arrow: shows while topVisible is false (scene)
    eng::GameObject* leftBtn = nullptr;    // arrow: shows while the camera is right of its start (scene)
    eng::GameObject* rightBtn = nullptr;   // arrow: shows until the city's right end is in sight (scene)
    eng::SpriteRenderer* right = nullptr;  // the city's right end; the right arrow hides once seen (scene)
    bool topVisible = false;               // the space above the highest roof is on screen (cityStep)
    eng::Vec3 normalCameraPos;             // camera position when the view opened (openCityView)
    float normalCameraSize = 0;            // camera view size when the view opened (openCityView)
    eng::Color cityBackgroundColor;        // camera background of the city view (scene)
    eng::Color normalColor;                // camera background when the view opened (openCityView)

    /// Moves the camera to the city, switches the background and shows the city panel.
    void openCityView();
    /// Puts the camera back, or starts the next run once the run's building was placed.
    void closeCityView();
    /// While the city view is open: the arrows' visibility and the rise and sink speeding up.
    void cityStep();

    // --- Lot placement and replacement (city/lots.cpp) ---------------------------------
    bool placed = false;                         // the run's building is on a lot (addBuilding; off: replay)
    eng::GameObject* buildingPlacers = nullptr;  // holder of the lots' tap targets (scene)
    std::array<eng::SpriteRenderer*, kCityLots> placeHoldersSprites{};  // each lot's placeholder (scene)
    eng::Color availableHolder;                   // placeholder tint of a free lot (scene)
    eng::Color takenHolder;                       // placeholder tint of an occupied or locked lot (scene)
    eng::GameObject* replaceDialog = nullptr;     // the offer to replace a lot's building (scene)
    int removeCost = 0;                           // diamonds a paid replacement costs (scene)
    int removingBuildingPos = 0;                  // lot being built on or replaced (openDialog, addBuilding)
    eng::GameObject* removingBuilding = nullptr;  // root of the building that sinks away (openDialog)
    float removingPart = 0;                       // height the old building has still to sink (addBuilding)
    float buildingPart = 0;                       // height the new one has still to rise (BuildABuilding)
    eng::Vec3 startFallingVector;                 // first per-frame step of a rise and sink, upwards (scene)
    eng::Vec3 fallingVector;                      // the step now (openDialog, addBuilding; grown by cityStep)
    float fallMultiplyer = 1;                     // factor on the step per city frame while one moves (scene)

    /// Game over: sells the run's building for 5 coins a floor and starts the next run.
    void sellBuilding();
    /// Game over: opens the city view with a tap target on every lot.
    void buyBuilding();
    bool checkForBuilding(int pos);
    /// Offers to replace the building on lot pos.
    void openDialog(int pos);
    void closeDialog();
    /// Replaces the building on the chosen lot, for removeCost diamonds or after the ad.
    void RemoveBuilding(bool withDiamonds);
    /// Stores the run's building on lot pos, saves the city and draws it rising.
    void addBuilding(int pos, bool removing);
    /// Every frame: the old building sinks while the new one rises into its place.
    void cityAnimationStep();
    /// Ends a rise or sink still under way at once, each building exactly where it ends up;
    /// every new placement or replacement does this first.
    void finishLotAnimation();

    // --- Second district (city/second_district.cpp) ------------------------------------
    eng::GameObject* newCityDialog = nullptr;  // the offer of lots 5 to 9 (scene; shown by cityStep)
    bool city1 = false;                 // lots 5 to 9 are bought; the key "city1" (start-up, BuyCitySpace)
    eng::GameObject* forest = nullptr;  // the forest over the district not yet bought (scene)

    void openCityDialog();
    void closeCityDialog();
    /// Buys lots 5 to 9 for 50 diamonds.
    void BuyCitySpace();

    // --- Taking the city along (city/share_city.cpp, city/city_file.cpp) ---------------
    // The postcard, and the city file controls, built where the platform offers files (the
    // browser); the desktop program takes its city along through the command line.
    PostcardOverlay* postcard = nullptr;  // the logo, height and date laid over a postcard (scene)
    CitySky* citySky = nullptr;           // the city view's sky, stretched over a postcard's view (scene)
    // Asks before a city file replaces the city (scene; cityFileChosen).
    eng::GameObject* importDialog = nullptr;
    // Its question, with both cities' building counts (scene; cityFileChosen).
    eng::Text* importText = nullptr;
    // The city of the file it asks about (cityFileChosen; off: replaceCity, closeImportDialog).
    std::optional<City> importedCity;

    /// The city view's share button: the whole city (both districts once bought) with its
    /// sky, labels, the logo, the tallest building's height and the date, as a PNG 1080
    /// pixels wide in postcards/ of the data folder, whose path the notice shows; in the
    /// browser it goes to the share sheet where there is one, else to the downloads.
    void shareCity();
    /// "Save city file": the saved city's file (the city as it stands when the file does not
    /// hold it) goes to the player's downloads.
    void saveCityFile();
    /// "Load city file": asks the player for a file; cityFileChosen gets it.
    void loadCityFile();
    /// A city file the player picked: a city the reader takes is offered in importDialog;
    /// any other file is refused with the reason in a notice, and nothing changes.
    void cityFileChosen(const std::vector<uint8_t>& bytes, const std::string& name);
    /// The dialog's Replace: the city before is kept as buildings.fun.before-import, the new
    /// one is saved like any city (the second district opens when it has buildings there)
    /// and the scene starts again on it.
    void replaceCity();
    void closeImportDialog();

    // --- Screen fit (city/screen_fit.cpp) ----------------------------------------------
    // Calibrated on two reference screens, a (the wider) and b: at start-up every value is
    // interpolated between its pair by the screen's aspect ratio, held outside the range.
    float aRes = 0;                          // reference a's aspect ratio, width / height (scene)
    float bRes = 0;                          // reference b's aspect ratio, below aRes (scene)
    float aCamSize = 0;                      // camera view size on a (scene)
    float bCamSize = 0;                      // ... on b (scene)
    float aCamPos = 0;                       // camera y on a (scene)
    float bCamPos = 0;                       // ... on b (scene)
    float aMaxYPos = 0;                      // maxYPosition on a (scene)
    float bMaxYPos = 0;                      // ... on b (scene)
    float aZoomSpeed = 0;                    // zoomOutSpeed on a (scene)
    float bZoomSpeed = 0;                    // ... on b (scene)
    eng::Vec3 aCityCameraPos;                // cityCameraPos on a (scene)
    eng::Vec3 bCityCameraPos;                // ... on b (scene)
    float aCityCameraSize = 0;               // cityCameraSize on a (scene)
    float bCityCameraSize = 0;               // ... on b (scene)
    float aHeightMeterPos = 0;               // height meter's local x on a (scene)
    float bHeightMeterPos = 0;               // ... on b (scene)
    float res = 0;                           // this screen's aspect ratio, width / height (SetCameraSize)
    eng::GameObject* heightMeter = nullptr;  // the height scale at the screen's side (scene)
    eng::Vec3 cityCameraPos;                 // where the city view's camera starts (SetCameraSize)
    float cityCameraSize = 0;                // the city view's camera view size (SetCameraSize)
    float cityLeftEnd = -1e9f;  // x where the city starts; its view looks no further left (scene)

    /// Fits the camera, maxYPosition, zoomOutSpeed, the city camera and the height meter to
    /// the screen.
    void SetCameraSize();

    // --- Wallet (economy/wallet.cpp) ---------------------------------------------------
    // The balances live in the store under "money" and "diamonds"; the texts only show them.
    std::vector<eng::Text*> moneyTexts;        // every text showing the coins (scene)
    std::vector<eng::Text*> diamondTexts;      // every text showing the diamonds (scene)
    eng::GameObject* diamondsPanel = nullptr;  // the diamonds offer, for when diamonds run short (scene)

    /// Adds a signed amount of coins and rewrites the coin texts (no sound).
    void changeMoney(int amount);
    /// Adds a signed amount of diamonds, rewrites the diamond texts and plays `money`.
    void changeDiamonds(int amount);
    void addCoins();
    void addDiamonds();
    /// A balance as it is shown: plain decimal digits.
    static std::string WriteAmount(int amount);
    /// Shows the diamonds offer, except during a run with no panel open.
    void openDiamondsPanel();
    void closeDiamondsPanel();

    // --- Skins (economy/skins.cpp) -----------------------------------------------------
    // The skin arrays are indexed by skin number; a number no skin has has no sprite.
    int skin = 0;                                   // number of the skin on the hero (changeSkin)
    std::vector<float> skinY;                       // the hero's standing y in each skin (scene)
    std::vector<eng::SpritePtr> skinSprites;        // the hero's sprite in each skin (scene)
    std::vector<std::string> skinStateNames;        // the animator state of each skin (scene)
    eng::SpriteRenderer* spriteRenderer = nullptr;  // the hero's sprite (scene)
    // Skin button colours: [0] neutral or worn, [1] affordable, [2] too dear, [3] owned (scene).
    std::vector<eng::Color> colors;

    /// Applies the worn skin (the key "equipedSkin") to the hero.
    void changeSkin();
    /// The skin ad was watched to the end: counts it towards the ad skin.
    void skinReward();

    // --- Items, quests and rewards (economy/items.cpp) ---------------------------------
    bool allSet = false;                         // every item slot found its worn item (item::start)
    eng::GameObject* itemDialog = nullptr;       // the dialog that sells a locked item (scene)
    std::vector<eng::GameObject*> questDialogs;  // quest dialogs; quest n is [n - 1] (scene)
    item* lockedItem = nullptr;                  // the item the dialog offers (item::openPopUp)
    int itemCost = 0;                            // its price: 10 diamonds, 30 if legendary (item::openPopUp)
    eng::Text* costText = nullptr;               // the dialog's price (scene; item::openPopUp)
    std::vector<eng::GameObject*> rewardPanels;  // [0]-[3] the height goals', [4] the deaths goal's (scene)

    /// The item dialog's buy button: lockedItem for itemCost diamonds.
    void Unlock();
    void closeItemDialog();
    void closeQuestDialogs();
    /// Shows reward panel `ind` alone, with the legendary chest sound.
    void openRewardPanel(int ind);
    void closeRewardPanel(int ind);

    // --- Shop panels and backgrounds (economy/shop_panels.cpp) -------------------------
    eng::GameObject* shopPanel = nullptr;               // the shop (scene)
    std::vector<eng::GameObject*> shopPanels;           // the shop's pages (scene)
    std::vector<eng::Image*> shopPanelBtnImages;        // the page tabs, in page order (scene)
    eng::Color normal;                                  // tab colour of the pages not shown (scene)
    eng::Color selected;                                // tab colour of the page shown (scene)
    std::vector<eng::Text*> valueTexts;                 // white while the shop is open, else black (scene)
    std::vector<eng::GameObject*> backgrounds;          // the background pictures; one shows (scene)
    std::vector<int> backgroundNumbers;                 // what "background" stores for each (scene)
    std::vector<eng::GameObject*> backgroundBuildings;  // the skyline silhouette sets (scene)

    /// Opens the shop on the page shown last (the key "shopPanel").
    void openShopPanel();
    /// Closes the shop and rewrites the coin texts; `click` plays the click.
    void closeShopPanel(bool click);
    /// Shows shop page panelNum and remembers it.
    void openPanel(int panelNum);
    /// Shows the next background picture and remembers it (the key "background").
    void SwitchBackground();
    /// Swaps the near and the far skyline.
    void SwitchBuildings();
    /// Hides the main screen's buttons and readout under a full-screen panel (the chests).
    void hideButtons();
    /// Brings them back.
    void RevealButtons();
};

/// Shows or hides an object that may be missing from a trimmed-down test scene.
void setShown(eng::GameObject* o, bool shown);
/// Whether the object exists and is shown.
bool isShown(const eng::GameObject* o);
