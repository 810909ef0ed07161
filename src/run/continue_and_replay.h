#pragma once
// The game controller's part for the continue and the reset for the next run. Its operations are defined in
// run/continue_replay.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this
// header and reaches it through continueAndReplay().
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"

struct ContinueAndReplay {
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
};

/// The controller's ContinueAndReplay (a controller must be in the scene).
ContinueAndReplay& continueAndReplay();
