#include "run/cut_prediction.h"

#include "run/beam_walk.h"
#include "run/hero.h"
#include "run/run_phase.h"

bool tapWouldCut() {
    return runPhase().started && !runPhase().isFalling && !runPhase().built &&
           heroPosition().y >= beamWalk().targetHeight;
}

float drillToBeamEnd() {
    const float drillX = beamWalk().drill->transform().position().x;
    return runPhase().myBool ? beamWalk().rightBoundary->transform().position().x - drillX
                             : drillX - beamWalk().leftBoundary->transform().position().x;
}

float drillToBeamEndAfterStep(float dt) {
    // The walk's step at full speed: the speed is given per 0.017 s (walkStep in beam.cpp).
    const float walkStep = beamWalk().speed * dt / BeamWalk::kMotionTick;
    return drillToBeamEnd() - walkStep;
}
