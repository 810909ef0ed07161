// The quick ways to a tall tower, kept out of bench_game.h so the benchmarks that include it
// need none of the controller's headers.
#include "bench_game.h"

#include "platform/camera.h"
#include "run/beam_walk.h"
#include "run/first_move_hint.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_phase.h"

namespace bench {

// One perfect cut at the end he walks to, then straight to his new height, without
// waiting for the walk and the rise.
void cutOnce() {
    auto hp = heroPosition();
    float drillOffset = beamWalk().drill->transform().position().x - hp.x;
    float endX =
        runPhase().myBool
            ? beamWalk().rightBoundary->transform().position().x - perfectStreak().perfectCriteria * 0.5f
            : beamWalk().leftBoundary->transform().position().x + perfectStreak().perfectCriteria * 0.5f;
    hero().transform().setPosition({endX - drillOffset, hp.y, hp.z});
    beamWalk().cutStep();
    hp = heroPosition();
    float rise = beamWalk().targetHeight - hp.y;
    hero().transform().setPosition({hp.x, beamWalk().targetHeight, hp.z});
    if (auto* cam = eng::Camera::main()) cam->transform().translate({0, rise, 0});
    beamWalk().rowSnapStep();
    beamWalk().blocksNum = 1;  // one floor per cut keeps the count equal to the floors
    perfectStreak().perfectStrike = 0;
}

// Lays `floors` rows the way cuts do.
void buildTower(int floors) {
    firstMoveHint().firstMove = false;
    runPhase().startGame();
    for (int i = 0; i < floors; ++i) cutOnce();
}

}  // namespace bench
