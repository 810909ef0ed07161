/*
 * Walks the hero off the beam and checks what follows: the continue offer, the game over with its
 * records and rewards, the replay, and the passing planes and sounds. A run goes from the start
 * button through cuts to walkOff, then either a watched ad brings him back or untilGameOver ends
 * it, and ReplayLevel prepares the next run. Saved values last from one run to the next within a
 * test; calling boot() again starts from a fresh install, which the looping tests use to keep
 * their cases apart.
 */
#include "audio/menus.h"
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "economy/items_and_quests.h"
#include "economy/skins.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_tower.h"
#include "run/sky_traffic.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

float xOf(eng::GameObject* o) { return o->transform().position().x; }

using FallTest = GameFixture;

// The cases fit this rule: the offer comes when the count is more than half the high score, or at
// least 30. With a best of 40, 21 is enough and 20 is not; with a best of 100, half would be 50
// but 30 is enough; with a best of 61, 30 is below half and still passes.
TEST_F(FallTest, ContinueOfferThresholds) {
    struct Case {
        int highScore, count;
        bool offered;
    } cases[] = {
        {0, 1, true},     {0, 0, false},  {40, 21, true}, {40, 20, false}, {100, 30, true},
        {100, 29, false}, {61, 31, true}, {61, 30, true}, {61, 29, false},
    };
    for (auto& c : cases) {
        boot();
        // Stored after the boot, so the offer has to work with the value saved now and not with
        // that of the fresh install.
        store().setInt(keys::highScore, c.highScore);
        skipFirstMoveHint();
        press("startGame");
        // Set directly instead of making the cuts, once the run has started.
        runTower().countNumber = c.count;
        walkOff();
        EXPECT_EQ(isShown(fallAndGameOver().fallPanel), c.offered) << c.highScore << " / " << c.count;
    }
}

TEST_F(FallTest, GameOverRunsOnceByEitherPath) {
    // The ground first: the timer running out later changes nothing.
    skipFirstMoveHint();
    // A timer this long can't run out first, so the fall ends at the ground.
    fallAndGameOver().startFallingCounter = 100;
    press("startGame");
    walkOff();
    untilGameOver();
    EXPECT_EQ(store().getInt(keys::deathsN), 1);
    EXPECT_TRUE(isShown(fallAndGameOver().gameOverPanel));
    EXPECT_FALSE(skins().animator->enabled());
    // The timer is now about to run out, and the five frames would end the run a second time if
    // nothing held it back.
    fallAndGameOver().fallCounter = 0.01f;
    step(5);
    EXPECT_EQ(store().getInt(keys::deathsN), 1);

    // A frame longer than the whole timer ends the run once too.
    boot(1080, 1920, 1.f / 60);
    skipFirstMoveHint();
    press("startGame");
    walkOff();
    // The long frames begin after he has left the beam, so the walk itself still runs at 60 frames
    // per second.
    dt = 1.f / 3;
    step(40);
    EXPECT_EQ(store().getInt(keys::deathsN), 1);  // a fresh install again
}

TEST_F(FallTest, GameOverRecordsTheRunAndTheHighScore) {
    skipFirstMoveHint();
    press("startGame");
    for (int i = 0; i < 3; ++i) cut(0.4f);
    walkOff();
    untilGameOver();
    EXPECT_EQ(runTower().floors->size(), 4u);  // one per row and the beam he fell from
    EXPECT_EQ(fallAndGameOver().earnedText->text(), "Earned: 15");
    // The store holds the count, 3, while the label shows 15m, five metres for each.
    EXPECT_EQ(store().getInt(keys::highScore), 3);
    EXPECT_TRUE(isShown(fallAndGameOver().newHighscore));
    EXPECT_EQ(heightReadout().highscoreTexts[0]->text(), "Highscore: 15m");

    // The same count again is no new high score.
    continueAndReplay().ReplayLevel();
    press("startGame");
    for (int i = 0; i < 3; ++i) cut(0.4f);
    walkOff();
    untilGameOver();
    // The run equals the stored best of 3, and a new high score has to be greater.
    EXPECT_FALSE(isShown(fallAndGameOver().newHighscore));
}

TEST_F(FallTest, RewardGoalsAreGrantedOncePerInstall) {
    // A run of 3 meets the first two goals, since reaching a goal exactly is enough. The deaths
    // goal comes after these four, at index 4, and needs a second game over.
    fallAndGameOver().rewardGoals = {2, 3, 100, 200};
    fallAndGameOver().deathsGoal = 2;
    skipFirstMoveHint();
    press("startGame");
    for (int i = 0; i < 3; ++i) cut(0.4f);
    walkOff();
    untilGameOver();
    EXPECT_EQ(fallAndGameOver().rewardsList, (std::vector<int>{0, 1}));
    EXPECT_EQ(store().getInt("250"), 1);
    EXPECT_EQ(store().getInt("500"), 1);
    EXPECT_EQ(store().getInt("1000"), 0);

    continueAndReplay().ReplayLevel();
    // The list holds the rewards of one run and is emptied by the replay; what has been granted
    // stays in the store.
    EXPECT_TRUE(fallAndGameOver().rewardsList.empty());
    for (int i = 0; i < int(itemsAndQuests().rewardPanels.size()); ++i) itemsAndQuests().closeRewardPanel(i);
    step();
    press("startGame");
    for (int i = 0; i < 3; ++i) cut(0.4f);
    walkOff();
    untilGameOver();
    // The count of 3 meets goals 0 and 1 again, but they are already marked as granted.
    EXPECT_EQ(fallAndGameOver().rewardsList, (std::vector<int>{4}));  // only the deaths goal is new
    EXPECT_EQ(store().getInt("zombie"), 1);
}

TEST_F(FallTest, ContinuePutsHimBackInsideTheEndHeLeft) {
    for (bool walkingRight : {true, false}) {
        boot();
        skipFirstMoveHint();
        press("startGame");
        cut(1.2f);  // narrow the beam a little
        // The first cut is made walking right and turns him to the left; a second one turns him to
        // the right again.
        if (walkingRight) cut(0.4f);
        // The rise has to finish before the walk off the beam.
        step(60);
        ASSERT_EQ(runState().myBool, walkingRight);
        float left = xOf(beamWalk().leftBoundary), right = xOf(beamWalk().rightBoundary);
        int count = runState().countNumber;
        walkOff();
        // Read before the fall goes on, since he must come back at exactly this height.
        float fellAt = fallAndGameOver().lastPos;
        step(10);
        ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
        press("ShowRewardedAdSaveTovik");
        watchAd();
        EXPECT_TRUE(runState().ready);
        EXPECT_TRUE(runState().saved);
        EXPECT_FALSE(runState().isFalling);
        EXPECT_FALSE(isShown(fallAndGameOver().fallPanel));
        EXPECT_TRUE(isShown(continueAndReplay().continueText));
        float nl = xOf(beamWalk().leftBoundary), nr = xOf(beamWalk().rightBoundary);
        // The beam gains saveIncrese at each end but can't exceed its full width. With a full
        // width of 5.6 and a gain of 0.5, a beam of 4.4 would become 5.4 and one of 5.0 would stop
        // at 5.6.
        EXPECT_NEAR(nr - nl,
                    std::min(beamWalk().startRightPos - beamWalk().startLeftPos,
                             right - left + 2 * continueAndReplay().saveIncrese),
                    1e-4);
        // He returns 0.2 inside the end he was walking away from and keeps his direction, so
        // nearly the whole beam lies ahead of him.
        EXPECT_NEAR(runState().hero.x, walkingRight ? nl + 0.2f : nr - 0.2f, 1e-4);
        EXPECT_NEAR(runState().hero.y, fellAt, 1e-4);
        EXPECT_EQ(runState().myBool, walkingRight);
        EXPECT_EQ(runState().countNumber, count);

        // The first tap only resumes; the next one cuts.
        tap();
        EXPECT_TRUE(runState().started);
        EXPECT_FALSE(runState().ready);
        EXPECT_EQ(runState().countNumber, count);
        EXPECT_FALSE(isShown(continueAndReplay().continueText));
        cut(2.0f);
        EXPECT_GT(runState().countNumber, count);

        // No second offer in the same run.
        walkOff();
        step(5);
        // One continue is allowed per run, even though the count that earned the first offer has
        // grown since.
        EXPECT_FALSE(isShown(fallAndGameOver().fallPanel));
    }
}

TEST_F(FallTest, ReplayLevelResetsTheRun) {
    skipFirstMoveHint();
    press("startGame");
    auto startPos = continueAndReplay().startPosition;
    for (int i = 0; i < 3; ++i) cut(0.5f);
    // A copy, so that the comparison after the replay shows that the same row objects are still
    // there in the same order.
    auto pool = beamWalk().allBlocks;
    walkOff();
    untilGameOver();
    continueAndReplay().ReplayLevel();
    step();
    EXPECT_FALSE(runState().built);
    EXPECT_FALSE(runState().started);
    EXPECT_FALSE(runState().isFalling);
    EXPECT_FALSE(runState().saved);
    EXPECT_TRUE(runState().myBool);
    EXPECT_EQ(runState().countNumber, 0);
    EXPECT_EQ(heightReadout().countText->text(), "0m");
    EXPECT_EQ(perfectStreak().strike, 0);
    EXPECT_EQ(beamWalk().blocksNum, 1);
    EXPECT_EQ(runTower().floors->size(), 0u);
    EXPECT_TRUE(beamWalk().constsructionBlocks.empty());
    EXPECT_EQ(xOf(beamWalk().leftBoundary), beamWalk().startLeftPos);
    EXPECT_EQ(xOf(beamWalk().rightBoundary), beamWalk().startRightPos);
    // Cuts change which part is the current beam, so the replay has to put the first one back.
    EXPECT_EQ(beamWalk().metalPart, beamWalk().startMetalPart);
    EXPECT_TRUE(skins().animator->enabled());
    EXPECT_FALSE(isShown(fallAndGameOver().gameOverPanel));
    EXPECT_TRUE(isShown(continueAndReplay().instructionText));
    EXPECT_NEAR(runState().hero.x, startPos.x, 1e-5);
    EXPECT_EQ(runState().hero.y, skins().skinY[size_t(skins().skin)]);
    EXPECT_EQ(beamWalk().allBlocks, pool);  // the pool is kept
    EXPECT_TRUE(runState().firstStart);     // and so is the first-start flag
    press("startGame");
    EXPECT_TRUE(runState().started);
    EXPECT_TRUE(runState().myBool);
}

TEST_F(FallTest, EventsReplayReloadsTheSceneWithOneController) {
    press("startGame");
    cut(1.0f);
    int loads = engine->scene().loadCount();
    eng::Bindings::invoke("EventsReplayLevel", std::nullopt);
    // Gives the reload a few frames to happen; the accessors below need the controller of the new
    // scene.
    step(3);
    ASSERT_TRUE(controllerPresent());
    EXPECT_EQ(engine->scene().loadCount(), loads + 1);
    EXPECT_EQ(runState().countNumber, 0);
    EXPECT_FALSE(runState().started);
    EXPECT_EQ(engine->scene().findAll("Tovik").size(), 1u);
    // A second object of either name would mean that the reload had added to the old scene's
    // objects instead of replacing or keeping them.
    EXPECT_EQ(engine->scene().findAll("SoundMaker").size(), 1u);
}

TEST_F(FallTest, SkyTrafficFiresOnlyWhileRising) {
    skipFirstMoveHint();
    // The first two heights lie within the first rise. The third is out of reach, so the counter
    // stops at 2 with an entry left in the list.
    skyTraffic().planePositions = {runState().hero.y + 0.3f, runState().hero.y + 0.5f, 1e6f};
    press("startGame");
    EXPECT_EQ(skyTraffic().planesN, 0);
    cut(1.0f);
    step(60);
    EXPECT_EQ(skyTraffic().planesN, 2);  // one per frame of the rise at most, both heights passed
    // The second plane uses sprite 1: the counter is already one ahead of the plane on show.
    EXPECT_EQ(skyTraffic().planeRenderer->sprite(), skyTraffic().planeSprites[1]);
    float x = xOf(skyTraffic().plane);
    step(10);
    EXPECT_LT(xOf(skyTraffic().plane), x);  // drifting left
    // Idle: the crafts stop.
    walkOff();
    untilGameOver();
    continueAndReplay().ReplayLevel();
    step();
    x = xOf(skyTraffic().plane);
    step(10);
    EXPECT_EQ(xOf(skyTraffic().plane), x);
    EXPECT_EQ(skyTraffic().planesN, 0);
}

TEST_F(FallTest, SoundOrderOfCutsFallAndGameOver) {
    auto* sm = SoundMaker::instance;
    ASSERT_NE(sm, nullptr);
    skipFirstMoveHint();
    press("startGame");
    // takePlayed returns the sounds since its last call and clears them, so this call drops those
    // of the start button.
    sm->takePlayed();
    cut(0.8f);
    EXPECT_EQ(sm->takePlayed(), (std::vector<std::string>{"NormalHit", "metal"}));
    cutPerfect();
    // A perfect cut plays "score" where an imperfect one plays "metal".
    EXPECT_EQ(sm->takePlayed(), (std::vector<std::string>{"NormalHit", "score"}));
    walkOff();
    EXPECT_EQ(sm->takePlayed(), (std::vector<std::string>{"falling"}));
    untilGameOver();
    EXPECT_EQ(sm->takePlayed(), (std::vector<std::string>{"fall"}));
}

TEST_F(FallTest, ScoreLadderClimbsAndResets) {
    auto* sm = SoundMaker::instance;
    auto& ladder = sm->scoreSounds;
    ASSERT_GE(ladder.size(), 8u);
    auto* scoreSrc = sm->audioSources[size_t(Sound::score)];
    // Two calls more than there are clips: with a ladder of 8, calls 0 to 7 climb through the
    // clips and calls 8 and 9 stay on clip 7.
    for (size_t i = 0; i < ladder.size() + 2; ++i) {
        sm->IncrementSound();
        EXPECT_EQ(scoreSrc->clip, ladder[std::min(i, ladder.size() - 1)]);
    }
    sm->resetSound();
    sm->IncrementSound();
    EXPECT_EQ(scoreSrc->clip, ladder[0]);
}

TEST_F(FallTest, TheThreeSwitchesAreIndependent) {
    auto* sm = SoundMaker::instance;
    auto src = [&](Sound s) { return sm->audioSources[size_t(s)]; };
    // Each switch flips one group of sources: this one the effects, the others the music and the
    // clicks. After a flip the other groups are looked at too, since a shared flag would show
    // there.
    sm->muteAllSoundEffects();
    EXPECT_EQ(store().getInt(keys::muteEffects), 1);
    EXPECT_TRUE(src(Sound::metal)->mute());
    EXPECT_FALSE(src(Sound::click)->mute());
    EXPECT_FALSE(src(Sound::music)->mute());
    EXPECT_EQ(sm->buttonRenderer[1]->sprite, sm->offSprite);
    sm->muteMusic();
    EXPECT_TRUE(src(Sound::music)->mute());
    EXPECT_TRUE(src(Sound::metal)->mute());
    sm->muteClickSound();
    EXPECT_TRUE(src(Sound::click)->mute());
    sm->muteAllSoundEffects();
    EXPECT_FALSE(src(Sound::metal)->mute());
    EXPECT_TRUE(src(Sound::music)->mute());
    EXPECT_TRUE(src(Sound::click)->mute());
    // All three switches are now flipped back, so each key must have returned to 0.
    sm->muteMusic();
    sm->muteClickSound();
    for (const char* k : {keys::muteEffects, keys::muteMusic, keys::muteClick})
        EXPECT_EQ(store().getInt(k), 0) << k;
}

TEST_F(FallTest, SoundMenuTogglesWithOneClick) {
    auto* sm = SoundMaker::instance;
    sm->takePlayed();
    press("openSoundMenu");
    EXPECT_TRUE(isShown(menus().soundMenu));
    EXPECT_FALSE(isShown(menus().shopBtn));
    // Drops the sounds of opening the menu, so the list below holds those of closing it.
    sm->takePlayed();
    // Called directly and not through the button, so the one click heard comes from the method
    // itself.
    menus().openSoundMenu();
    EXPECT_FALSE(isShown(menus().soundMenu));
    EXPECT_TRUE(isShown(menus().logo));
    EXPECT_EQ(sm->takePlayed(), (std::vector<std::string>{"click"}));
}

}  // namespace
