#pragma once
// The game controller's part for the beam walk and cut: the beam, the walk, the cut, the rise and the rows
// laid. Its operations are defined in run/beam.cpp. The controller (run/player_manager.h) owns it; code that
// needs it includes this header and reaches it through beamWalk().
#include <array>
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "saved/building.h"

struct BeamWalk {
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
    eng::Vec3 upVector;                     // rise per tick, pointing up (scene)
    float florDistance = 0;                 // height from the hero's y down to the beam (placeHeroForSkin)
    float startMetalPos = 0;                // the beam's y, that florDistance is measured to (scene)
    eng::GameObject* metalPieceTemplate = nullptr;  // cloned for the piece a cut drops (scene)
    eng::GameObject* metalTemplate = nullptr;       // cloned for a new floor row (scene)
    std::vector<eng::TexturePtr> blockTextures;  // beam and row art, one size, 5.6 world units wide (scene)
    std::array<eng::GameObject*, 3> newRows{};   // the latest cut's rows; [blocksNum - 1] is the beam (cut)
    std::vector<eng::GameObject*> allBlocks;     // row pool by floor number, kept across runs (scene, cut)
    int blocksNum = 1;  // rows per cut: 1, or 2 in a full-width streak (handlePerfect)
    std::vector<eng::GameObject*> constsructionBlocks;  // this run's rows, moved away at game over (cut)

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
};

/// The controller's BeamWalk (a controller must be in the scene).
BeamWalk& beamWalk();
