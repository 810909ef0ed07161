#pragma once
// The game controller's part for the aeroplane and the zeppelin. Its operations are defined in
// run/sky_traffic.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this header
// and reaches it through skyTraffic().
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

struct SkyTraffic {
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
};

/// The controller's SkyTraffic (a controller must be in the scene).
SkyTraffic& skyTraffic();
