#include "run/cut_prediction.h"

#include "run/player_manager.h"

bool tapWouldCut(const PlayerManager& pm) {
    return pm.started && !pm.isFalling && !pm.built && pm.heroPosition().y >= pm.targetHeight;
}

float drillToBeamEnd(const PlayerManager& pm) {
    const float drillX = pm.drill->transform().position().x;
    return pm.myBool ? pm.rightBoundary->transform().position().x - drillX
                     : drillX - pm.leftBoundary->transform().position().x;
}

float drillToBeamEndAfterStep(const PlayerManager& pm, float dt) {
    // The walk's step at full speed: the speed is given per 0.017 s (walkStep in beam.cpp).
    const float walkStep = pm.speed * dt / PlayerManager::kMotionTick;
    return drillToBeamEnd(pm) - walkStep;
}
