/*
 * Drives the city view in the real scene: buttons are pressed by name, frames are stepped, and the
 * main camera, the run state and the visible objects are then compared. The first tests open and
 * close the view before, during and after a run, where closing has to give back whatever was on
 * the screen. The rest scroll the camera with the four arrows and check where each one stops and
 * when it hides. Arrow visibility is brought up to date by a frame, so a test that opens the view
 * or adds a building steps once before reading it.
 */
#include "city/city_view.h"

#include "audio/menus.h"
#include "city/camera_drag.h"
#include "city/city_buildings.h"
#include "city/city_test_support.h"
#include "city/lots.h"
#include "city/screen_fit.h"
#include "city/second_district.h"
#include "run/continue_and_replay.h"
#include "run/height_readout.h"
#include "support/screen_checks.h"
#include "ui/shown.h"

namespace citytest {
namespace {

using CityViewTest = CityFixture;

// The camera gets uneven values that no default is likely to share, and they are compared for
// equality. They can therefore only come back from a stored copy, not from being reset or worked
// out again.
TEST_F(CityViewTest, OpeningAndClosingRestoreTheCameraExactly) {
    eng::Camera* cam = eng::Camera::main();
    const eng::Vec3 pos{0.123f, 4.567f, -10};
    const float fov = 8.765f;
    const eng::Color colour{0.11f, 0.22f, 0.33f, 1};
    cam->transform().setPosition(pos);
    cam->orthographicSize = fov;
    cam->backgroundColor = colour;
    // Takes the sounds played so far, so the next reading holds only those of the opening.
    sounds();
    cityView().openCityView();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"popUp", "click"}));
    EXPECT_TRUE(runState().cityPanelShown);
    EXPECT_EQ(camPos(), screenFit().cityCameraPos);
    EXPECT_EQ(cam->orthographicSize, screenFit().cityCameraSize);
    EXPECT_EQ(cam->backgroundColor, cityView().cityBackgroundColor);
    EXPECT_FALSE(isShown(lots().buildingPlacers));
    EXPECT_FALSE(isShown(continueAndReplay().instructionText));
    // Right after opening, the camera sits on its starting point.
    step();
    // Left and down lead back to the starting point, so they have no use there. Right depends on
    // the screen's shape: it is hidden if the city's end is already in view.
    EXPECT_FALSE(isShown(cityView().leftBtn));
    EXPECT_FALSE(isShown(cityView().downBtn));
    EXPECT_EQ(isShown(cityView().rightBtn), !cityView().right->isVisible());
    EXPECT_FALSE(isShown(secondDistrict().newCityDialog));

    press("closeCityView");
    EXPECT_EQ(camPos(), pos);
    EXPECT_EQ(cam->orthographicSize, fov);
    EXPECT_EQ(cam->backgroundColor, colour);
    EXPECT_FALSE(runState().cityPanelShown);
    EXPECT_TRUE(isShown(continueAndReplay().instructionText));  // no run has started
    EXPECT_TRUE(isShown(menus().logo));
}

TEST_F(CityViewTest, ClosingWithoutPlacingReturnsToTheGameOverPanel) {
    endRun(3);
    press("buyBuilding");
    press("closeCityView");
    EXPECT_TRUE(runState().gameOverPanelShown);
    // `built` tells an ended run from one under way: it is set here, and still false when the view
    // is closed in the middle of a run.
    EXPECT_TRUE(runState().built);
    EXPECT_TRUE(isShown(heightReadout().counterTextObject));
}

TEST_F(CityViewTest, ClosingTheViewMidRunCarriesTheRunOn) {
    skipFirstMoveHint();
    press("startGame");
    step(5);
    press("openCityView");
    // Copied by value, so it keeps the place where the run was interrupted while the live position
    // may change.
    const eng::Vec3 at = runState().hero;
    step(30);
    EXPECT_EQ(runState().hero, at);  // the run waits under the view
    EXPECT_FALSE(isShown(heightReadout().highscoreTexts[0]->gameObject()));
    press("closeCityView");
    step(10);
    EXPECT_FALSE(runState().gameOverPanelShown);
    EXPECT_FALSE(runState().built);
    EXPECT_FALSE(isShown(continueAndReplay().instructionText));
    EXPECT_TRUE(isShown(heightReadout().counterTextObject));
    EXPECT_TRUE(isShown(heightReadout().highscoreTexts[0]->gameObject()));
    // The hero has moved on from the stored place, so the run really continues and is not just
    // shown again.
    EXPECT_NE(runState().hero.x, at.x);
    // Opening and closing the view is not a death. The counter goes to 1 only when the run ends
    // below.
    EXPECT_EQ(store().getInt(keys::deathsN), 0);
    // The run ends as any run does, and only then shows its panel.
    untilGameOver();
    EXPECT_TRUE(runState().gameOverPanelShown);
    EXPECT_EQ(store().getInt(keys::deathsN), 1);
}

TEST_F(CityViewTest, PanelsClosedOverTheViewBringBackNeitherLogoNorCounter) {
    // The case without a run must come first, because the second one plays a run in the same
    // scene.
    for (bool afterARun : {false, true}) {
        // The comma puts both calls under the `if`; with a semicolon the sale would be pressed
        // without a run as well.
        if (afterARun) endRun(2), press("sellBuilding");
        press("openCityView");
        for (const screens::PanelOps& c : screens::kBarPanels) {
            press(c.open);
            press(c.close);
            EXPECT_FALSE(isShown(menus().logo)) << c.close << " " << afterARun;
            EXPECT_FALSE(isShown(heightReadout().counterTextObject)) << c.close << " " << afterARun;
            EXPECT_TRUE(runState().cityPanelShown);
        }
        press("closeCityView");
        // Just one of the two comes back: the logo if no run was played, the counter after one.
        EXPECT_EQ(isShown(menus().logo), !afterARun);
        EXPECT_EQ(isShown(heightReadout().counterTextObject), afterARun);
    }
}

// The arrows stand clear of the bottom bar's buttons and of the buildings' tops and labels.
TEST_F(CityViewTest, TheArrowsCoverNeitherButtonsNorRoofsNorLabels) {
    City city{};
    city[0] = makeBuilding(0, 0, 3);
    city[1] = makeBuilding(1, 1, 12);
    city[2] = makeBuilding(2, 2, 120);
    store().setInt(keys::city1, 1);
    bootWith(city);
    press("openCityView");
    step();
    // Strict comparisons, so rectangles that only touch do not count as overlapping.
    auto overlap = [](const eng::Rect& a, const eng::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    eng::Camera* cam = eng::Camera::main();
    // World y grows upwards and screen y downwards, so the top left corner comes from maxY and the
    // height is positive.
    auto onScreen = [&](const eng::Bounds& b) {
        eng::Vec2 tl = cam->worldToScreen({b.minX, b.maxY, 0}), br = cam->worldToScreen({b.maxX, b.minY, 0});
        return eng::Rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    };
    std::vector<std::pair<std::string, eng::Rect>> keepClear;
    for (const char* b : {"soundMenuBtn", "unitBtn", "shopBtn", "closeCityButton", "chestBtn"})
        keepClear.push_back({b, engine->scene().find(b)->getComponent<eng::RectTransform>()->screenRect()});
    for (int k = 0; k < 3; ++k) {
        eng::GameObject* root = cityBuildings().buildingsObjects[size_t(k)];
        keepClear.push_back({"roof " + std::to_string(k),
                             onScreen(roofOf(root)->getComponent<eng::SpriteRenderer>()->worldBounds())});
        // Canvas 0 belongs to the run's current building, so the label of lot k is at k + 1.
        for (auto* c : cityBuildings().measureCanvases[size_t(k) + 1]->children())
            if (auto* sr = c->getComponent<eng::SpriteRenderer>())
                keepClear.push_back({"label " + std::to_string(k), onScreen(sr->worldBounds())});
    }
    for (eng::GameObject* arrow :
         {cityView().leftBtn, cityView().rightBtn, cityView().upBtn, cityView().downBtn}) {
        // The rectangle is taken whether or not the arrow is shown at the moment, so the positions
        // of all four are checked from a single camera place.
        const eng::Rect a = arrow->getComponent<eng::RectTransform>()->screenRect();
        for (const auto& [name, r] : keepClear)
            EXPECT_FALSE(overlap(a, r)) << arrow->name() << " over " << name;
    }
    // Scrolled up, the shop can still be opened with the down arrow shown.
    holdArrow(cityView().upBtn, 6);
    ASSERT_TRUE(isShown(cityView().downBtn));
    press("openShopPanel");
    EXPECT_TRUE(runState().shopPanelShown);
}

// Starts each test in the open view with the whole city to scroll over, and keeps the camera's
// starting point, where left and down must stop.
class Arrows : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The whole city scrolls once the second district is bought.
        store().setInt(keys::city1, 1);
        // The scene was booted before the key was written, so the flag in the running scene is set
        // as well.
        secondDistrict().city1 = true;
        press("openCityView");
        step();
        start = camPos();
    }
    eng::Vec3 start;
};

TEST_F(Arrows, HoldingAnArrowTenFramesMovesFiveUnitsAtAnyFrameRate) {
    // The step belongs to the frame, not to the time: 10 frames of 0.5 make 5 units at both rates.
    // Scaled by time, frames of 1/20 s would go three times as far as frames of 1/60 s.
    for (float frameTime : {1.f / 60, 1.f / 20}) {
        dt = frameTime;
        holdArrow(cityView().rightBtn, 10);
        EXPECT_EQ(camPos().x, start.x + 5) << frameTime;
        EXPECT_EQ(camPos().y, start.y);
        ASSERT_TRUE(isShown(cityView().leftBtn));
        holdArrow(cityView().leftBtn, 10);
        EXPECT_EQ(camPos().x, start.x);
    }
}

TEST_F(Arrows, LeftAndDownStopAtTheStartingPoint) {
    holdArrow(cityView().rightBtn, 6);
    // Six frames went 3 units to the right. Thirty frames back would be 15, so the camera has to
    // be stopped after the first 3.
    holdArrow(cityView().leftBtn, 30);
    EXPECT_EQ(camPos(), start);
    EXPECT_FALSE(isShown(cityView().leftBtn));
    // Up only shows when there is a roof to look at: give lot 2 a tall building.
    EXPECT_FALSE(isShown(cityView().upBtn));
    auto b = makeBuilding(2, 0, 120);
    cityBuildings().buildings[2] = b;
    // Storing the record does not draw it. This call puts up the building, and the step after it
    // lets the up arrow react to the new roof.
    cityBuildings().BuildABuilding(b, false, -1);
    step();
    ASSERT_TRUE(isShown(cityView().upBtn));
    holdArrow(cityView().upBtn, 8);
    ASSERT_TRUE(isShown(cityView().downBtn));
    holdArrow(cityView().downBtn, 30);
    EXPECT_EQ(camPos(), start);
    EXPECT_FALSE(isShown(cityView().downBtn));
}

TEST_F(Arrows, UpStopsOnceTheSkyAboveTheHighestRoofIsInView) {
    auto b = makeBuilding(3, 0, 200);
    cityBuildings().buildings[3] = b;
    cityBuildings().BuildABuilding(b, false, -1);
    step();
    eng::Camera* cam = eng::Camera::main();
    const float roofY = cityBuildings().top->transform().position().y;
    // Far more than needed: 2000 frames could go 1000 units, while 200 floors of 0.78 are only 156
    // high. The limit ends the climb, not the number of frames.
    holdArrow(cityView().upBtn, 2000);
    EXPECT_FALSE(isShown(cityView().upBtn));
    EXPECT_TRUE(cityView().topVisible);
    // Within one step of the limit.
    const float viewTop = camPos().y + cam->orthographicSize;
    // The step that takes the view's top past the roof plus 10 is the last one, so the top ends
    // above that line by no more than one step.
    EXPECT_GT(viewTop, roofY + 10);
    EXPECT_LE(viewTop, roofY + 10 + cameraDrag::kStep);
}

TEST_F(Arrows, RightStopsWhenTheCitysEndComesInView) {
    holdArrow(cityView().rightBtn, 2000);
    EXPECT_FALSE(isShown(cityView().rightBtn));
    EXPECT_TRUE(cityView().right->isVisible());
    // One step back and the end is out of view again.
    eng::Camera* cam = eng::Camera::main();
    // orthographicSize is half the view's height, so times the aspect it is half the width,
    // measured from the camera's centre.
    const float viewRight = camPos().x + cam->orthographicSize * cam->aspect();
    // Taking the last step back puts the view's right edge at or before the marker's left edge, so
    // the camera stopped on the first step that showed it.
    EXPECT_LE(viewRight - cameraDrag::kStep, cityView().right->worldBounds().minX);
    // The lot 9 building would be in view there.
    EXPECT_GT(viewRight, 9 * 9 + 10 + 2.8f);
}

TEST_F(Arrows, TheReplaceDialogHidesThemAll) {
    // Together with the tall building below, this gives the left and up arrows a reason to show.
    // Otherwise finding them hidden would prove nothing about the dialog.
    holdArrow(cityView().rightBtn, 4);
    auto b = makeBuilding(2, 0, 120);
    cityBuildings().buildings[2] = b;
    cityBuildings().BuildABuilding(b, false, -1);
    step();
    lots().openDialog(2);
    step();
    for (auto* a : {cityView().leftBtn, cityView().rightBtn, cityView().upBtn, cityView().downBtn})
        EXPECT_FALSE(isShown(a)) << a->name();
    press("closeDialog");
    step();
    // Both return a frame after the dialog closes, so it only suppressed them and the camera kept
    // its place.
    EXPECT_TRUE(isShown(cityView().leftBtn));
    EXPECT_TRUE(isShown(cityView().upBtn));
}

}  // namespace
}  // namespace citytest
