/*
 * Checks how a floor count becomes the text and marks on screen, and how the camera adapts to the
 * screen's shape. A table tries the plain conversion first; the fixture tests then change the
 * store, the tower's count or the readout's flags and read back the texts and marks that result.
 * The screen-fit test writes static screen state, so it puts the size back at its end.
 */
#include "run/height_readout.h"

#include "city/screen_fit.h"
#include "run/height_text.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

// One floor is 5 metres, and feet are rounded to the nearest whole: 1 floor is 16.4 ft, shown as
// 16, and 2 floors are 32.8 ft, shown as 33. measureText puts the minus sign in front even at
// zero.
TEST(HeightText, MetreAndFootTable) {
    struct Case {
        int floors;
        const char* metres;
        const char* feet;
    } cases[] = {{0, "-0m", "-0ft"},     {1, "-5m", "-16ft"},     {2, "-10m", "-33ft"},
                 {3, "-15m", "-49ft"},   {4, "-20m", "-66ft"},    {5, "-25m", "-82ft"},
                 {12, "-60m", "-197ft"}, {30, "-150m", "-492ft"}, {100, "-500m", "-1640ft"}};
    for (auto& c : cases) {
        EXPECT_EQ(measureText(false, c.floors), c.metres);
        EXPECT_EQ(measureText(true, c.floors), c.feet);
    }
    EXPECT_EQ(unitLabel(true), "ft/m");
    EXPECT_EQ(unitLabel(false), "m/ft");
}

using HeightReadoutTest = GameFixture;

TEST_F(HeightReadoutTest, CountModeShowsThePlainCount) {
    heightReadout().countMode = true;
    EXPECT_EQ(heightText(12), "12");
    EXPECT_EQ(highscoreText(12), "Highscore: 12");
    heightReadout().countMode = false;
    EXPECT_EQ(heightText(12), "60m");
    EXPECT_EQ(highscoreText(12), "Highscore: 60m");
}

TEST_F(HeightReadoutTest, SwappingTwiceRestoresEveryText) {
    // The record and the count differ, so texts that mixed them up would show: 49ft against 33ft.
    store().setInt(keys::highScore, 3);
    runTower().countNumber = 2;
    heightReadout().swapMetrics();
    EXPECT_EQ(store().getInt(keys::ft), 1);
    EXPECT_EQ(heightReadout().countText->text(), "33ft");
    EXPECT_EQ(heightReadout().highscoreTexts[0]->text(), "Highscore: 49ft");
    EXPECT_EQ(heightReadout().ftTexts[0]->text(), "ft/m");
    EXPECT_TRUE(isShown(heightReadout().hightMarks[1]));
    EXPECT_FALSE(isShown(heightReadout().hightMarks[0]));
    heightReadout().swapMetrics();
    EXPECT_EQ(store().getInt(keys::ft), 0);
    EXPECT_EQ(heightReadout().countText->text(), "10m");
    EXPECT_EQ(heightReadout().ftTexts[0]->text(), "m/ft");
    EXPECT_TRUE(isShown(heightReadout().hightMarks[0]));
}

TEST_F(HeightReadoutTest, StoredUnitOutOfRangeShowsMetres) {
    keepStore = true;
    boot();
    // A swap stores 1 for feet and 0 for metres; 7 is neither.
    store().setInt(keys::ft, 7);
    boot();  // a restart with the edited store
    EXPECT_FALSE(heightReadout().ft);
    EXPECT_TRUE(isShown(heightReadout().hightMarks[0]));
    EXPECT_FALSE(isShown(heightReadout().hightMarks[1]));
}

TEST_F(HeightReadoutTest, ScreenFitInterpolatesAndHolds) {
    // The width is rounded to whole pixels, so the aspect can be off by up to 0.5 / 2000 =
    // 0.00025, which is why the checks at and between the two reference shapes allow a tolerance.
    auto fitAt = [&](float aspect) {
        eng::Screen::height = 2000;
        eng::Screen::width = int(std::lround(aspect * 2000));
        screenFit().SetCameraSize();
        return eng::Camera::main()->orthographicSize;
    };
    float wider = fitAt(screenFit().aRes + 0.1f), atA = fitAt(screenFit().aRes),
          atB = fitAt(screenFit().bRes), narrower = fitAt(screenFit().bRes - 0.1f);
    EXPECT_NEAR(atA, screenFit().aCamSize, 2e-3);
    EXPECT_NEAR(atB, screenFit().bCamSize, 2e-3);
    EXPECT_EQ(wider, screenFit().aCamSize);
    EXPECT_EQ(narrower, screenFit().bCamSize);
    // This has to stay the last fitAt call: the position checks below read what it left in
    // screenFit() and the camera.
    float mid = fitAt((screenFit().aRes + screenFit().bRes) / 2);
    EXPECT_NEAR(mid, (screenFit().aCamSize + screenFit().bCamSize) / 2, 2e-3);
    EXPECT_NEAR(screenFit().maxYPosition, (screenFit().aMaxYPos + screenFit().bMaxYPos) / 2, 2e-3);
    EXPECT_NEAR(screenFit().cityCameraPos.y,
                (screenFit().aCityCameraPos.y + screenFit().bCityCameraPos.y) / 2, 2e-3);
    EXPECT_NEAR(eng::Camera::main()->transform().position().y,
                (screenFit().aCamPos + screenFit().bCamPos) / 2, 2e-3);
    // x and depth of the camera are never changed.
    EXPECT_EQ(eng::Camera::main()->transform().position().z, -10);
    eng::Screen::width = 1080;
    eng::Screen::height = 1920;
}

}  // namespace

namespace {

using ScoreTest = GameFixture;

TEST_F(ScoreTest, TheJumpButtonCountsIntoItsOwnTexts) {
    eng::GameObject* badge = engine->scene().findAny("jumpCounter");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf());
    // A step without input follows each press, so the three presses stay separate.
    for (int i = 0; i < 3; ++i) {
        eng::RawInput in;
        in.jumpPressed = true;
        frame(in);
        step();
    }
    EXPECT_TRUE(badge->activeSelf());
    auto* count = engine->scene().findAny("jumpCount")->getComponent<eng::Text>();
    EXPECT_EQ(count->text(), "3");
    // The run's own counter is not the Jump button's.
    EXPECT_EQ(runState().countNumber, 0);
    EXPECT_EQ(heightReadout().countText->text(), "0m");
}

}  // namespace
