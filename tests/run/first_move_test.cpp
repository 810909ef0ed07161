// The first move teaches: the hint holds the hero with his drill in the perfect zone, a pointer
// at the drill, standing still; the first tap is a Perfect, at any frame rate.
#include "economy/skins.h"
#include "effects/hero_motion.h"
#include "effects/hint_pointer.h"
#include "run/beam_walk.h"
#include "run/first_move_hint.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

class FirstMoveTest : public GameFixture {
protected:
    void SetUp() override {}
};

TEST_F(FirstMoveTest, TheHintHoldsHimForAPerfectFirstCut) {
    for (float fps : {30.f, 60.f, 144.f}) {
        boot(1080, 1920, 1.f / fps);
        ASSERT_TRUE(firstMoveHint().firstMove);
        press("startGame");
        step(int(4 * fps));
        ASSERT_TRUE(isShown(firstMoveHint().firstMoveText)) << fps;
        EXPECT_FLOAT_EQ(runState().hero.x, firstMoveHint().firstMovePos->transform().position().x) << fps;
        // Held still, standing, with the pointer over the drill.
        const float x = runState().hero.x;
        step(10);
        EXPECT_EQ(runState().hero.x, x) << fps;
        auto* motion = hero().getComponent<HeroMotion>();
        ASSERT_NE(motion, nullptr);
        EXPECT_TRUE(motion->standing()) << fps;
        EXPECT_EQ(skins().spriteRenderer->color.a, 0.f)
            << fps;  // the walk is hidden under the standing picture
        eng::GameObject* pointerObj = engine->scene().find("firstMovePointer");
        ASSERT_NE(pointerObj, nullptr);
        EXPECT_TRUE(pointerObj->getComponent<HintPointer>()->shown()) << fps;
        EXPECT_NEAR(pointerObj->transform().position().x, beamWalk().drill->transform().position().x, 1e-4f)
            << fps;
        EXPECT_GT(pointerObj->transform().position().y, beamWalk().drill->transform().position().y) << fps;
        // The first tap is a Perfect.
        tap();
        EXPECT_EQ(runState().countNumber, 1) << fps;
        EXPECT_EQ(perfectStreak().strike, 1) << fps;
        EXPECT_FALSE(isShown(firstMoveHint().firstMoveText)) << fps;
        EXPECT_FALSE(pointerObj->getComponent<HintPointer>()->shown()) << fps;
        step(int(0.5f * fps));
        EXPECT_FALSE(motion->standing()) << fps;  // walking again
        EXPECT_EQ(skins().spriteRenderer->color.a, 1.f) << fps;
    }
}

}  // namespace
