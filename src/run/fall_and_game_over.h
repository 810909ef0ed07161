#pragma once
// The game controller's part for the fall, the continue offer's wait and the game over. Its operations are
// defined in run/fall.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this
// header and reaches it through fallAndGameOver().
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

class item;

struct FallAndGameOver {
    eng::SpriteRenderer* groundSprite = nullptr;  // the ground; the zoom-out stops once it shows (scene)
    float startFallingCounter = 0;                // seconds from the fall to the game over (scene)
    float fallCounter = 0;                        // seconds left until the game over (fall test, falling)
    float lastPos = 0;                            // hero's y when the fall began (fall test)
    eng::Vec3 lastScale;                          // hero's scale when the fall began (fall test)
    eng::Vec3 lastCamPos;                         // camera position when the fall began (fall test)
    float lastCamSize = 0;                        // camera view size when the fall began (fall test)
    eng::GameObject* fallPanel = nullptr;      // the continue offer (scene; fall test, GameOver, saveTovik)
    eng::GameObject* gameOverPanel = nullptr;  // the game-over panel (scene; GameOver, ReplayLevel)
    eng::Text* earnedText = nullptr;           // "Earned: " and 5 coins per floor (scene; GameOver)
    eng::GameObject* newHighscore = nullptr;   // the "New highscore!" ribbon (scene; GameOver)
    std::vector<int> rewardGoals;              // floor counts of the four height goals (scene)
    std::vector<item*> rewardItems;  // [0]-[3] the height goals' prizes, [4]-[6] the deaths goal's (scene)
    int deathsGoal = 0;              // game overs that earn the deaths goal (scene)
    std::vector<int> rewardsList;    // reward panels earned by the run just ended (GameOver; off: replay)
    // While the continue offer waits the fall runs slowly; from the Continue press until its
    // ad is over it stands still, so the ground cannot end a run the player is paying for.
    float offerSeconds = 0;    // seconds the offer waits for the player (scene)
    float offerTimeScale = 1;  // pace of the fall while the offer waits, 1 = full (scene)
    float offerTimeLeft = 0;   // seconds the offer still waits; 0 once it is gone (fall test, falling)
    bool adHoldsFall = false;  // the continue ad is showing or its answer is due (falling; off: its end)
    float fallPace = 1;        // pace the hero's body falls at now, 0 to 1 (falling)
    eng::Vec2 fallVelocity;    // the body's velocity at full pace, kept while the fall stands (falling)

    /// The game-over panel shows.
    bool gameOverPanelShown() const;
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
};

/// The controller's FallAndGameOver (a controller must be in the scene).
FallAndGameOver& fallAndGameOver();
