/*
 * Drives the city view in a running scene and checks what it does to the camera, the panels and a
 * run in progress. Opening the view moves the camera to the city and holds the run; closing it
 * must put everything back. The Arrows tests start with the view open and the second district
 * unlocked, and they measure each scroll from the camera position kept at that moment. Arrow
 * visibility and scroll limits depend on each other, so most of them check both.
 */
#include "city/camera_drag.h"
#include "city/city_test_support.h"
#include "support/screen_checks.h"

namespace citytest {
namespace {

using CityView = CityFixture;

TEST_F(CityView, OpeningAndClosingRestoreTheCameraExactly) {
    eng::Camera* cam = eng::Camera::main();
    // Odd values that no default is likely to share, compared exactly afterwards, so the view has
    // to keep the old settings and cannot put back standard ones.
    const eng::Vec3 pos{0.123f, 4.567f, -10};
    const float fov = 8.765f;
    const eng::Color colour{0.11f, 0.22f, 0.33f, 1};
    cam->transform().setPosition(pos);
    cam->orthographicSize = fov;
    cam->backgroundColor = colour;
    // Taking the sounds empties the list, so the next check sees just those of the opening.
    sounds();
    pm().openCityView();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"popUp", "click"}));
    EXPECT_TRUE(pm().cityPanelShown());
    EXPECT_EQ(camPos(), pm().cityCameraPos);
    EXPECT_EQ(cam->orthographicSize, pm().cityCameraSize);
    EXPECT_EQ(cam->backgroundColor, pm().cityBackgroundColor);
    EXPECT_FALSE(isShown(pm().buildingPlacers));
    EXPECT_FALSE(isShown(pm().instructionText));
    // Right after opening, the camera sits on its starting point.
    step();
    EXPECT_FALSE(isShown(pm().leftBtn));
    EXPECT_FALSE(isShown(pm().downBtn));
    // The right arrow and the marker at the city's end exclude each other: while the marker is in
    // view there is nothing further to scroll to.
    EXPECT_EQ(isShown(pm().rightBtn), !pm().right->isVisible());
    EXPECT_FALSE(isShown(pm().newCityDialog));

    press("closeCityView");
    EXPECT_EQ(camPos(), pos);
    EXPECT_EQ(cam->orthographicSize, fov);
    EXPECT_EQ(cam->backgroundColor, colour);
    EXPECT_FALSE(pm().cityPanelShown());
    EXPECT_TRUE(isShown(pm().instructionText));  // no run has started
    EXPECT_TRUE(isShown(pm().logo));
}

TEST_F(CityView, ClosingWithoutPlacingReturnsToTheGameOverPanel) {
    endRun(3);
    press("buyBuilding");
    press("closeCityView");
    EXPECT_TRUE(pm().gameOverPanelShown());
    // The run's building has been neither placed nor sold, so it is still on offer when the panel
    // returns.
    EXPECT_TRUE(pm().built);
    EXPECT_TRUE(isShown(pm().counterTextObject));
}

TEST_F(CityView, ClosingTheViewMidRunCarriesTheRunOn) {
    pm().firstMove = false;
    press("startGame");
    step(5);
    press("openCityView");
    const eng::Vec3 at = pm().heroPosition();
    step(30);
    EXPECT_EQ(pm().heroPosition(), at);  // the run waits under the view
    EXPECT_FALSE(isShown(pm().highscoreTexts[0]->gameObject()));
    press("closeCityView");
    step(10);
    EXPECT_FALSE(pm().gameOverPanelShown());
    EXPECT_FALSE(pm().built);
    EXPECT_FALSE(isShown(pm().instructionText));
    EXPECT_TRUE(isShown(pm().counterTextObject));
    EXPECT_TRUE(isShown(pm().highscoreTexts[0]->gameObject()));
    EXPECT_NE(pm().heroPosition().x, at.x);
    // Closing the view must not count as the end of the run. The counter goes up once, when the
    // hero really falls.
    EXPECT_EQ(store().getInt(keys::deathsN), 0);
    // The run ends as any run does, and only then shows its panel.
    untilGameOver();
    EXPECT_TRUE(pm().gameOverPanelShown());
    EXPECT_EQ(store().getInt(keys::deathsN), 1);
}

TEST_F(CityView, PanelsClosedOverTheViewBringBackNeitherLogoNorCounter) {
    for (bool afterARun : {false, true}) {
        // The comma puts both calls under the if. The second pass thus starts after a sold
        // building, when the counter stands where the logo was.
        if (afterARun) endRun(2), press("sellBuilding");
        press("openCityView");
        for (const screens::PanelOps& c : screens::kBarPanels) {
            press(c.open);
            press(c.close);
            EXPECT_FALSE(isShown(pm().logo)) << c.close << " " << afterARun;
            EXPECT_FALSE(isShown(pm().counterTextObject)) << c.close << " " << afterARun;
            EXPECT_TRUE(pm().cityPanelShown());
        }
        press("closeCityView");
        EXPECT_EQ(isShown(pm().logo), !afterARun);
        EXPECT_EQ(isShown(pm().counterTextObject), afterARun);
    }
}

// The arrows stand clear of the bottom bar's buttons and of the buildings' tops and labels.
TEST_F(CityView, TheArrowsCoverNeitherButtonsNorRoofsNorLabels) {
    City city{};
    // Buildings of 3, 12 and 120 floors put roofs and labels at very different heights, the last
    // far above the opening view.
    city[0] = makeBuilding(0, 0, 3);
    city[1] = makeBuilding(1, 1, 12);
    city[2] = makeBuilding(2, 2, 120);
    store().setInt(keys::city1, 1);
    bootWith(city);
    press("openCityView");
    step();
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    auto overlap = [](const eng::Rect& a, const eng::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    eng::Camera* cam = eng::Camera::main();
    auto onScreen = [&](const eng::Bounds& b) {
        // World y grows upwards and screen y downwards, so the top left corner comes from minX and
        // maxY. Swapping them would give a negative height, and the overlap check could miss a
        // real overlap.
        eng::Vec2 tl = cam->worldToScreen({b.minX, b.maxY, 0}), br = cam->worldToScreen({b.maxX, b.minY, 0});
        return eng::Rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    };
    std::vector<std::pair<std::string, eng::Rect>> keepClear;
    for (const char* b : {"soundMenuBtn", "unitBtn", "shopBtn", "closeCityButton", "chestBtn"})
        keepClear.push_back({b, engine->scene().find(b)->getComponent<eng::RectTransform>()->screenRect()});
    for (int k = 0; k < 3; ++k) {
        eng::GameObject* root = pm().buildingsObjects[size_t(k)];
        keepClear.push_back({"roof " + std::to_string(k),
                             onScreen(roofOf(root)->getComponent<eng::SpriteRenderer>()->worldBounds())});
        // The canvas of lot k is at index k + 1, so lot 0 has entry 1.
        for (auto* c : pm().measureCanvases[size_t(k) + 1]->children())
            if (auto* sr = c->getComponent<eng::SpriteRenderer>())
                keepClear.push_back({"label " + std::to_string(k), onScreen(sr->worldBounds())});
    }
    for (eng::GameObject* arrow : {pm().leftBtn, pm().rightBtn, pm().upBtn, pm().downBtn}) {
        // Arrows that are hidden now are measured too, since they can appear later in the same
        // place.
        const eng::Rect a = arrow->getComponent<eng::RectTransform>()->screenRect();
        for (const auto& [name, r] : keepClear)
            EXPECT_FALSE(overlap(a, r)) << arrow->name() << " over " << name;
    }
    // Scrolled up, the shop can still be opened with the down arrow shown.
    holdArrow(pm().upBtn, 6);
    ASSERT_TRUE(isShown(pm().downBtn));
    press("openShopPanel");
    EXPECT_TRUE(pm().shopPanelShown());
}

class Arrows : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The whole city scrolls once the second district is bought.
        store().setInt(keys::city1, 1);
        pm().city1 = true;
        press("openCityView");
        step();
        start = camPos();
    }
    eng::Vec3 start;
};

TEST_F(Arrows, HoldingAnArrowTenFramesMovesFiveUnitsAtAnyFrameRate) {
    // A held arrow moves the camera 0.5 units per frame whatever the frame time, so 10 frames give
    // 5 units both at 60 and at 20 frames a second. The release frame must add nothing, and the
    // way back must end exactly at the start for the second pass to hold.
    for (float frameTime : {1.f / 60, 1.f / 20}) {
        dt = frameTime;
        holdArrow(pm().rightBtn, 10);
        EXPECT_EQ(camPos().x, start.x + 5) << frameTime;
        EXPECT_EQ(camPos().y, start.y);
        ASSERT_TRUE(isShown(pm().leftBtn));
        holdArrow(pm().leftBtn, 10);
        EXPECT_EQ(camPos().x, start.x);
    }
}

TEST_F(Arrows, LeftAndDownStopAtTheStartingPoint) {
    holdArrow(pm().rightBtn, 6);
    // Six frames went right, so the way back is used up after six of these 30. The rest of the
    // hold must not carry the camera past its start.
    holdArrow(pm().leftBtn, 30);
    EXPECT_EQ(camPos(), start);
    EXPECT_FALSE(isShown(pm().leftBtn));
    // Up only shows when there is a roof to look at: give lot 2 a tall building.
    EXPECT_FALSE(isShown(pm().upBtn));
    // Puts the building up without playing a run. Its data goes into buildings and BuildABuilding
    // makes the drawn object, so both are needed.
    auto b = makeBuilding(2, 0, 120);
    pm().buildings[2] = b;
    pm().BuildABuilding(b, false, -1);
    step();
    ASSERT_TRUE(isShown(pm().upBtn));
    holdArrow(pm().upBtn, 8);
    ASSERT_TRUE(isShown(pm().downBtn));
    holdArrow(pm().downBtn, 30);
    EXPECT_EQ(camPos(), start);
    EXPECT_FALSE(isShown(pm().downBtn));
}

TEST_F(Arrows, UpStopsOnceTheSkyAboveTheHighestRoofIsInView) {
    auto b = makeBuilding(3, 0, 200);
    pm().buildings[3] = b;
    pm().BuildABuilding(b, false, -1);
    step();
    eng::Camera* cam = eng::Camera::main();
    const float roofY = pm().top->transform().position().y;
    // 200 floors of 0.78 units make about 156 units, and 2000 frames are far more than that climb
    // takes. The camera therefore stops at its limit and not because the hold ended.
    holdArrow(pm().upBtn, 2000);
    EXPECT_FALSE(isShown(pm().upBtn));
    EXPECT_TRUE(pm().topVisible);
    // Within one step of the limit.
    const float viewTop = camPos().y + cam->orthographicSize;
    EXPECT_GT(viewTop, roofY + 10);
    // The camera stops on the first step that takes the upper edge beyond 10 units above the roof,
    // so it can overshoot by one step at most. With the roof at 150, the edge would end above 160
    // and no higher than 160.5.
    EXPECT_LE(viewTop, roofY + 10 + cameraDrag::kStep);
}

TEST_F(Arrows, RightStopsWhenTheCitysEndComesInView) {
    holdArrow(pm().rightBtn, 2000);
    EXPECT_FALSE(isShown(pm().rightBtn));
    EXPECT_TRUE(pm().right->isVisible());
    // One step back and the end is out of view again.
    eng::Camera* cam = eng::Camera::main();
    // Half the height times the aspect ratio is half the width, which gives the right edge of the
    // view.
    const float viewRight = camPos().x + cam->orthographicSize * cam->aspect();
    EXPECT_LE(viewRight - cameraDrag::kStep, pm().right->worldBounds().minX);
    // The lot 9 building would be in view there.
    EXPECT_GT(viewRight, 9 * 9 + 10 + 2.8f);
}

TEST_F(Arrows, TheReplaceDialogHidesThemAll) {
    // Scrolling right and adding a tall building give the left and up arrows a reason to show.
    // Their absence is then the dialog's doing, and they must return once it closes.
    holdArrow(pm().rightBtn, 4);
    auto b = makeBuilding(2, 0, 120);
    pm().buildings[2] = b;
    pm().BuildABuilding(b, false, -1);
    step();
    pm().openDialog(2);
    step();
    for (auto* a : {pm().leftBtn, pm().rightBtn, pm().upBtn, pm().downBtn})
        EXPECT_FALSE(isShown(a)) << a->name();
    press("closeDialog");
    step();
    EXPECT_TRUE(isShown(pm().leftBtn));
    EXPECT_TRUE(isShown(pm().upBtn));
}

}  // namespace
}  // namespace citytest
