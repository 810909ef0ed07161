// The continue offer a player can take: the fall runs slowly while it waits (the same time
// at any frame rate), "No thanks" ends the run at once, and a paid continue always continues.
#include "run/fall_and_game_over.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

class ContinueOfferTest : public GameFixture {
protected:
    // A first floor, then a walk off the beam: the offer shows (the best is 0).
    void fallWithTheOffer() {
        skipFirstMoveHint();
        press("startGame");
        cut(1.0f);
        walkOff();
        ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
    }
};

TEST_F(ContinueOfferTest, TheOfferWaitsItsTimeAtAnyFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        boot(1080, 1920, 1.f / fps);
        fallWithTheOffer();
        const float fellFrom = runState().hero.y;
        // 2.5 s later the player can still decide; the hero has fallen only a little.
        step(int(2.5f * fps));
        EXPECT_TRUE(isShown(fallAndGameOver().fallPanel)) << fps;
        EXPECT_FALSE(runState().built) << fps;
        EXPECT_GT(runState().hero.y, fellFrom - 1.5f) << fps;
        EXPECT_NEAR(fallAndGameOver().offerTimeLeft, fallAndGameOver().offerSeconds - 2.5f, 2.f / fps) << fps;
        // When the offer's time is out it goes and the fall runs at its full pace.
        step(int((fallAndGameOver().offerSeconds - 2.5f) * fps) + 2);
        EXPECT_FALSE(isShown(fallAndGameOver().fallPanel)) << fps;
        EXPECT_EQ(fallAndGameOver().fallTimeScale(), 1.f) << fps;
        untilGameOver();
        EXPECT_TRUE(isShown(fallAndGameOver().gameOverPanel)) << fps;
    }
}

TEST_F(ContinueOfferTest, NoThanksEndsTheRunAtOnce) {
    fallWithTheOffer();
    press("declineContinue");
    EXPECT_TRUE(runState().built);
    EXPECT_TRUE(isShown(fallAndGameOver().gameOverPanel));
    EXPECT_FALSE(isShown(fallAndGameOver().fallPanel));
    EXPECT_EQ(store().getInt("deathsN"), 1);
}

TEST_F(ContinueOfferTest, APaidContinueAlwaysContinues) {
    fallWithTheOffer();
    // The fall timer would end the run in the very frame of the press (its click comes as
    // the pointer goes up).
    eng::Button* b = shownButton("ShowRewardedAdSaveTovik");
    ASSERT_NE(b, nullptr);
    eng::Rect r = b->gameObject()->getComponent<eng::RectTransform>()->screenRect();
    pointer = {r.x + r.w / 2, r.y + r.h / 2};
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    frame(down);
    fallAndGameOver().fallCounter = 1e-4f;
    eng::RawInput up;
    up.pointerUp = true;
    frame(up);
    EXPECT_FALSE(runState().built);
    EXPECT_TRUE(fallAndGameOver().adHoldsFall);
    const eng::Vec3 held = runState().hero;
    watchAd();
    EXPECT_FALSE(runState().built);
    EXPECT_TRUE(runState().ready);
    EXPECT_TRUE(runState().saved);
    EXPECT_FALSE(runState().isFalling);
    EXPECT_NEAR(runState().hero.y, fallAndGameOver().lastPos, 1e-4f);
    EXPECT_NE(runState().hero.y, held.y);
}

TEST_F(ContinueOfferTest, ASkippedAdLetsTheFallGoOn) {
    fallWithTheOffer();
    press("ShowRewardedAdSaveTovik");
    const float heldY = runState().hero.y;
    watchAd(true);
    EXPECT_FALSE(runState().built);
    EXPECT_FALSE(fallAndGameOver().adHoldsFall);
    EXPECT_TRUE(isShown(fallAndGameOver().fallPanel));  // the offer still waits
    EXPECT_LT(runState().hero.y, heldY + 1e-4f);
    untilGameOver();
    EXPECT_FALSE(runState().saved);
}

}  // namespace
