/*
 * Plays runs through simulated presses, taps and frames and checks the beam, the streaks, the laid
 * rows and the camera. The fixture boots the game; accessors such as beamWalk() and runState()
 * reach its live parts, whose fields some tests overwrite to set up an exact case. A typical run
 * skips the first-move hint, presses "startGame" and then cuts. Raw taps during the rise after a
 * cut are ignored, so a test that taps by itself has to step through the rise first.
 */
#include <cmath>

#include "city/screen_fit.h"
#include "economy/skins.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/falling_script.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

float xOf(eng::GameObject* o) { return o->transform().position().x; }
void setX(eng::GameObject* o, float x) {
    auto p = o->transform().position();
    o->transform().setPosition({x, p.y, p.z});
}

using RunTest = GameFixture;

TEST_F(RunTest, FreshInstallStoresTheFirstRunValues) {
    EXPECT_EQ(store().getInt(keys::firstTime), 1);
    EXPECT_EQ(store().getInt(keys::money), 500);
    EXPECT_EQ(store().getInt(keys::diamonds), 30);
    EXPECT_EQ(store().getInt("0"), 1);
    EXPECT_TRUE(firstMoveHint().firstMove);
    EXPECT_FALSE(runState().started);
    EXPECT_TRUE(isShown(continueAndReplay().instructionText));
    EXPECT_FALSE(isShown(heightReadout().counterTextObject));
}

TEST_F(RunTest, TapsBeforeTheStartButtonDoNothing) {
    tapAt({540, 1500});
    tapAt({300, 700});
    EXPECT_FALSE(runState().started);
    // The early taps must not be kept for later either: the run starts from the button alone, with
    // nothing cut yet.
    EXPECT_EQ(runState().countNumber, 0);
    press("startGame");
    EXPECT_TRUE(runState().started);
    EXPECT_TRUE(isShown(heightReadout().counterTextObject));
    EXPECT_FALSE(isShown(continueAndReplay().instructionText));
}

TEST_F(RunTest, BeamCropTable) {
    auto tex = beamWalk().blockTextures[0];
    // The pixel values in the table hold for a texture of this width.
    ASSERT_EQ(tex->width, 560);
    struct Case {
        float w, c, left, width;
    } cases[] = {
        {5.6f, 0.f, 0.f, 560.f},      // the full beam is the whole texture
        {2.8f, 1.41f, 280.f, 280.f},  // right half: world 1.41 is a quarter texture right of the middle
        {2.8f, -1.41f, 0.f, 280.f},   // left half
        {1.0f, 0.5f, 279.6454f, 100.f},
    };
    for (auto& c : cases) {
        beamWalk().applyBeamCrop(beamWalk().metalPart, tex, c.w, c.c);
        auto sprite = beamWalk().metalPart->getComponent<eng::SpriteRenderer>()->sprite();
        EXPECT_NEAR(sprite->rect.x, c.left, 1e-3) << c.w << " at " << c.c;
        EXPECT_NEAR(sprite->rect.w, c.width, 1e-3);
        EXPECT_EQ(sprite->rect.y, 0);
        EXPECT_EQ(sprite->rect.h, float(tex->height));
        EXPECT_NEAR(sprite->size().x, c.w, 1e-4);
    }
}

// Each end moves out by amount, and what one end can't use goes to the other. In the second case
// the left end has room for 0.1 of its 0.5, so the right end moves 0.5 + 0.4 = 0.9. In the fourth
// both ends have room for 0.1 and the rest is dropped.
TEST_F(RunTest, WidenStepTable) {
    const float L0 = beamWalk().startLeftPos, R0 = beamWalk().startRightPos;
    struct Case {
        float left, right, amount, wantLeft, wantRight;
    } cases[] = {
        {L0, R0, 0.5f, L0, R0},                                   // full width stays full
        {L0 + 0.1f, R0 - 2.f, 0.5f, L0, R0 - 2.f + 0.9f},         // the left overflow goes right
        {L0 + 1.f, R0 - 0.1f, 0.5f, L0 + 1.f - 0.5f - 0.4f, R0},  // the right overflow goes left
        {L0 + 0.1f, R0 - 0.1f, 0.5f, L0, R0},                     // both limits: exactly full
        {L0 + 1.f, R0 - 1.f, 0.25f, L0 + 0.75f, R0 - 0.75f},
    };
    for (auto& c : cases) {
        setX(beamWalk().leftBoundary, c.left);
        setX(beamWalk().rightBoundary, c.right);
        perfectStreak().widen(c.amount);
        EXPECT_NEAR(xOf(beamWalk().leftBoundary), c.wantLeft, 1e-5);
        EXPECT_NEAR(xOf(beamWalk().rightBoundary), c.wantRight, 1e-5);
        // These two bounds have no tolerance: an end must not pass its start position even by a
        // rounding error, which the checks above would let through.
        EXPECT_GE(xOf(beamWalk().leftBoundary), L0);
        EXPECT_LE(xOf(beamWalk().rightBoundary), R0);
    }
    // Reaching both limits assigns the stored start values exactly.
    setX(beamWalk().leftBoundary, L0 + 0.1f);
    setX(beamWalk().rightBoundary, R0 - 0.1f);
    perfectStreak().widen(0.5f);
    EXPECT_EQ(xOf(beamWalk().leftBoundary), L0);
    EXPECT_EQ(xOf(beamWalk().rightBoundary), R0);
}

TEST_F(RunTest, ScriptedRunBuildsBothStreaks) {
    skipFirstMoveHint();
    press("startGame");
    float fullWidth = beamWalk().startRightPos - beamWalk().startLeftPos;

    // Two perfect cuts at full width: the second lays two rows.
    cutPerfect();
    EXPECT_EQ(runState().countNumber, 1);
    EXPECT_EQ(perfectStreak().strike, 1);
    EXPECT_EQ(perfectStreak().perfectStrike, 1);
    EXPECT_EQ(beamWalk().blocksNum, 1);
    EXPECT_TRUE(isShown(perfectStreak().perfectText->gameObject()));
    EXPECT_FALSE(runState().myBool);
    cutPerfect();
    EXPECT_EQ(runState().countNumber, 2);  // the count grows by the rows in force before the cut
    EXPECT_EQ(beamWalk().blocksNum, 2);
    EXPECT_EQ(runTower().floors->size(), 3u);  // the second cut laid two rows
    // Three rows are laid by now, one from the first cut and two from the second, so the hero's
    // target is three floor heights above his starting height.
    EXPECT_NEAR(beamWalk().targetHeight, skins().skinY[size_t(skins().skin)] + 3 * runTower().floorHeight,
                1e-4);
    cutPerfect();
    // Two rows were in force before this cut, so the count goes from 2 to 4.
    EXPECT_EQ(runState().countNumber, 4);
    EXPECT_EQ(perfectStreak().strike, 3);

    // An imperfect cut: the beam shrinks, streaks end, one row, the count still grows by 2.
    cut(0.6f);
    EXPECT_EQ(runState().countNumber, 6);
    EXPECT_EQ(perfectStreak().strike, 0);
    EXPECT_EQ(perfectStreak().perfectStrike, 0);
    EXPECT_EQ(beamWalk().blocksNum, 1);
    float narrowed = xOf(beamWalk().rightBoundary) - xOf(beamWalk().leftBoundary);
    EXPECT_LT(narrowed, fullWidth - 0.3f);
    // A row stores the beam's width divided by 0.3, so a full beam of 5.6 would give about 18.67.
    EXPECT_NEAR(runTower().floors->items.back().size, narrowed / 0.3f, 1e-3);
    EXPECT_NEAR(runTower().floors->items.back().pos,
                (xOf(beamWalk().rightBoundary) + xOf(beamWalk().leftBoundary)) / 2, 1e-4);

    // Perfect cuts from the third on widen the beam back to its full width.
    for (int i = 0; i < 3; ++i) cutPerfect();
    // The imperfect cut reset the streak, so of these three cuts the third is the first to widen
    // the beam, by increse at each end.
    EXPECT_EQ(perfectStreak().strike, 3);
    EXPECT_NEAR(xOf(beamWalk().rightBoundary) - xOf(beamWalk().leftBoundary),
                narrowed + 2 * perfectStreak().increse, 1e-4);
    // The limit of 40 makes a beam that never gets back to full width fail the checks below
    // instead of looping forever.
    for (int i = 0; i < 40 && xOf(beamWalk().rightBoundary) - xOf(beamWalk().leftBoundary) < fullWidth; ++i)
        cutPerfect();
    EXPECT_EQ(xOf(beamWalk().leftBoundary), beamWalk().startLeftPos);
    EXPECT_EQ(xOf(beamWalk().rightBoundary), beamWalk().startRightPos);
    int before = perfectStreak().perfectStrike;
    cutPerfect();
    EXPECT_EQ(perfectStreak().perfectStrike, before + 1);

    // The "Perfect!" text hides its time after the last perfect cut.
    int frames = int(std::ceil(perfectStreak().startPerfectTimer / dt)) + 2;
    step(frames);
    EXPECT_FALSE(isShown(perfectStreak().perfectText->gameObject()));
}

TEST_F(RunTest, PerfectTestIsStrict) {
    skipFirstMoveHint();
    press("startGame");
    // With no walking speed the drill stays where it is put, so the frames of a tap can't change
    // the distance under test.
    beamWalk().speed = 0;
    // The drill is placed by moving the hero, with the gap between them kept: if the drill is 0.4
    // ahead of him and should stand at 2.0, he goes to 1.6. The gap is measured anew at each call,
    // since he turns round between the two cuts.
    auto placeDrill = [&](float drillX) {
        auto hp = runState().hero;
        float offset = xOf(beamWalk().drill) - hp.x;
        hero().transform().setPosition({drillX - offset, hp.y, hp.z});
    };
    // Walking right: a cut exactly perfectCriteria from the end is not perfect.
    placeDrill(xOf(beamWalk().rightBoundary) - 0.3f);
    // The limit is taken from the measured distance, not written as 0.3, because the additions
    // round. Distance and limit are then the same float, and the cut must not count as perfect.
    perfectStreak().perfectCriteria = std::fabs(xOf(beamWalk().rightBoundary) - xOf(beamWalk().drill));
    tap();
    EXPECT_EQ(runState().countNumber, 1);
    EXPECT_EQ(perfectStreak().strike, 0);
    // The next tap would be ignored if he were still rising.
    step(60);  // the rise
    // Walking left: one step inside it is.
    step(2);
    placeDrill(xOf(beamWalk().leftBoundary) + 0.3f);
    // nextafter gives the smallest float above the distance, so the distance is now below the
    // limit by the least possible amount.
    perfectStreak().perfectCriteria =
        std::nextafter(std::fabs(xOf(beamWalk().drill) - xOf(beamWalk().leftBoundary)), 10.f);
    tap();
    EXPECT_EQ(runState().countNumber, 2);
    EXPECT_EQ(perfectStreak().strike, 1);
}

TEST_F(RunTest, FirstMoveHintStopsTheHeroUntilTheFirstCut) {
    press("startGame");
    // Long enough for him to reach the hint's position and, if he didn't stop there, to walk on
    // off the beam.
    step(400);
    EXPECT_TRUE(isShown(firstMoveHint().firstMoveText));
    EXPECT_NEAR(runState().hero.x, firstMoveHint().firstMovePos->transform().position().x, 0.1f);
    EXPECT_FALSE(runState().isFalling);
    tap();
    EXPECT_EQ(runState().countNumber, 1);
    EXPECT_FALSE(firstMoveHint().firstMove);
    EXPECT_FALSE(isShown(firstMoveHint().firstMoveText));
    EXPECT_EQ(store().getInt(keys::firstMove), 1);
}

TEST_F(RunTest, TapsDuringTheRiseAreIgnored) {
    press("startGame");
    cut(1.0f);
    int count = runState().countNumber;
    // The tap below proves something only while he is still on his way up.
    ASSERT_LT(runState().hero.y, beamWalk().targetHeight);
    tap();
    EXPECT_EQ(runState().countNumber, count);
}

TEST_F(RunTest, CutWalkingLeftMirrorsThePiece) {
    press("startGame");
    cut(1.0f);  // walking right: a piece to the right, not mirrored
    auto right = engine->scene().findAll("piece");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0]->transform().localEulerAngles().y, 0);
    EXPECT_GT(right[0]->transform().position().x, beamWalk().rightBoundary->transform().position().x);
    float y0 = right[0]->transform().position().y;
    step(10);
    EXPECT_LT(right[0]->transform().position().y, y0);  // falling away
    // A cut turns him round, so this one is made while walking left. The new piece comes second in
    // the search result.
    cut(1.0f);
    auto both = engine->scene().findAll("piece");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->transform().localEulerAngles().y, 180);
    EXPECT_LT(both[1]->transform().position().x, beamWalk().leftBoundary->transform().position().x);
    // A piece is destroyed when its time runs out.
    both[0]->getComponent<fallingScript>()->time = 0.01f;
    step(3);
    EXPECT_EQ(engine->scene().findAll("piece").size(), 1u);
}

TEST_F(RunTest, RowPoolIsReusedByTheNextRun) {
    skipFirstMoveHint();
    press("startGame");
    for (int i = 0; i < 4; ++i) cut(0.5f);
    // A copy of the pointers, to be compared with the pool after the replay.
    std::vector<eng::GameObject*> rows = beamWalk().allBlocks;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(beamWalk().constsructionBlocks.size(), 4u);
    continueAndReplay().ReplayLevel();
    step();
    press("startGame");
    for (int i = 0; i < 4; ++i) cut(0.5f);
    EXPECT_EQ(beamWalk().allBlocks, rows);
    // Four cuts need five pool entries, and the first laid row is the second of them.
    EXPECT_EQ(beamWalk().constsructionBlocks[0], rows[1]);
    // One cut more than in the first run needs a row the pool doesn't hold, so it grows from five
    // to six.
    cut(0.5f);
    EXPECT_EQ(beamWalk().allBlocks.size(), 6u);
}

TEST_F(RunTest, CameraRisesAtHalfSpeedBelowTheFollowHeight) {
    press("startGame");
    auto* cam = eng::Camera::main();
    float heroBefore = runState().hero.y, camBefore = cam->transform().position().y;
    cut(1.0f);
    // Steps to the end of the rise, with a limit in case he never reaches the target.
    for (int i = 0; i < 100 && runState().hero.y < beamWalk().targetHeight; ++i) step();
    // The half-speed rule is checked below this height, so the whole rise has to stay under it.
    ASSERT_LT(runState().hero.y, screenFit().maxYPosition);
    EXPECT_NEAR(cam->transform().position().y - camBefore, (runState().hero.y - heroBefore) / 2, 1e-3);
}

class FrameRateTest : public GameFixture, public ::testing::WithParamInterface<float> {
protected:
    // The test boots the game itself with the frame time of its rate, so the fixture's own
    // start-up is left out.
    void SetUp() override {}
};

TEST_P(FrameRateTest, SameRunAtAnyFrameRate) {
    boot(1080, 1920, 1.f / GetParam());
    skipFirstMoveHint();
    press("startGame");
    for (int i = 0; i < 8; ++i) cutPerfect();
    // The first two cuts count 1 each and the other six count 2 each: 2 + 12 = 14. Rows run one
    // cut ahead, since the second cut already lays two: 1 + 7 * 2 = 15.
    EXPECT_EQ(runState().countNumber, 14);
    ASSERT_EQ(runTower().floors->size(), 15u);
    for (auto& f : runTower().floors->items) {
        // Nothing is ever cut off, so each row keeps the full width of 5.6 and its middle at 0.
        EXPECT_NEAR(f.size, 5.6f / 0.3f, 1e-3);
        EXPECT_NEAR(f.pos, 0.f, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest, ::testing::Values(30.f, 60.f, 144.f));

}  // namespace
