// The fixture's steps that read the run's state; here, so that the fixture's header names
// no part of the controller and a change to one recompiles only the tests that use it.
#include "support/game_fixture.h"

#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "economy/shop.h"
#include "run/cut_prediction.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_phase.h"
#include "run/run_tower.h"

void GameFixture::cut(float d) {
    for (int i = 0; i < 20000; ++i) {
        ASSERT_FALSE(runPhase().isFalling) << "fell before the cut";
        if (tapWouldCut() && drillToBeamEndAfterStep(dt) <= d) {
            tap();
            return;
        }
        step();
    }
    FAIL() << "no cut within 20000 frames";
}

void GameFixture::cutPerfect() { cut(perfectStreak().perfectCriteria * 0.98f); }

void GameFixture::walkOff() {
    for (int i = 0; i < 20000 && !runPhase().isFalling; ++i) step();
    ASSERT_TRUE(runPhase().isFalling);
}

void GameFixture::untilGameOver() {
    for (int i = 0; i < 20000 && !runPhase().built; ++i) step();
    ASSERT_TRUE(runPhase().built);
}

std::vector<std::string> GameFixture::takePlayedSounds() { return SoundMaker::instance->takePlayed(); }

void GameFixture::skipFirstMoveHint() { firstMoveHint().firstMove = false; }

GameFixture::RunState GameFixture::runState() const {
    const RunPhase& r = runPhase();
    return {r.started,
            r.ready,
            r.firstStart,
            r.isFalling,
            r.built,
            r.saved,
            r.myBool,
            runTower().countNumber,
            heroPosition(),
            cityView().cityPanelShown(),
            shop().shopPanelShown(),
            fallAndGameOver().gameOverPanelShown()};
}
