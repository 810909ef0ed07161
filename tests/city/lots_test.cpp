#include <algorithm>

#include "city/city_test_support.h"

namespace citytest {
namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

using Lots = CityFixture;

TEST_F(Lots, SellingPaysFiveCoinsPerFloorAndPlacesNothing) {
    const int money = store().getInt(keys::money);
    endRun(13);  // 12 counted floors
    press("sellBuilding");
    EXPECT_EQ(store().getInt(keys::money), money + 60);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    for (auto& b : pm().buildings) EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(pm().built);
    EXPECT_EQ(pm().currentBuilding, nullptr);
}

TEST_F(Lots, PlacingOnAnEmptyLotSavesItAndRaisesItIntoPlace) {
    const int money = store().getInt(keys::money);
    endRun(6);
    press("buyBuilding");
    EXPECT_TRUE(isShown(pm().buildingPlacers));
    EXPECT_EQ(pm().placeHoldersSprites[0]->color, pm().availableHolder);
    sounds();
    tapLot(0);

    ASSERT_NE(pm().buildings[0], nullptr);
    EXPECT_EQ(pm().buildings[0]->blocks, pm().floors);  // the run's own list
    EXPECT_EQ(pm().buildings[0]->style, pm().style);
    EXPECT_TRUE(pm().placed);
    EXPECT_FALSE(isShown(pm().buildingPlacers));
    EXPECT_TRUE(has(sounds(), "novaZgrada"));
    EXPECT_TRUE(std::filesystem::exists(saveFile()));
    EXPECT_EQ(store().getInt(keys::money), money);  // placing pays nothing

    // It starts its own height below its place and rises exactly into it.
    eng::GameObject* root = pm().buildingsObjects[0];
    const float height = 0.78f * 6;
    // (The frame of the tap already made its first step.)
    EXPECT_FLOAT_EQ(pm().buildingPart, height - pm().startFallingVector.y);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, pm().startFallingVector.y);
    untilSettled();
    EXPECT_EQ(root->transform().localPosition().y, pm().countBuildingHeight(0));
    auto ps = pieces(root);
    ASSERT_EQ(ps.size(), 6u);
    for (size_t i = 0; i < ps.size(); ++i) EXPECT_NEAR(ps[i].position.y, -4.139179f + 0.78f * float(i), 2e-4);
    EXPECT_EQ(pm().measureCanvases[1]->parent(), root);

    // A second tap places nothing more: the lots are hidden until the next run.
    EXPECT_FALSE(isShown(lot(1)));
    press("closeCityView");
    EXPECT_FALSE(pm().placed);
    EXPECT_FALSE(pm().started);
    EXPECT_FALSE(pm().cityPanelShown());
    EXPECT_TRUE(isShown(pm().instructionText));
    EXPECT_NE(pm().floors, pm().buildings[0]->blocks);  // the next run has a list of its own
}

TEST_F(Lots, ARestartBringsTheCityBack) {
    keepStore = true;
    boot();
    endRun(5);
    press("buyBuilding");
    tapLot(1);
    untilSettled();
    const FloorList floors = *pm().buildings[1]->blocks;
    const int style = pm().buildings[1]->style;

    boot();
    for (int k = 0; k < kCityLots; ++k) EXPECT_EQ(pm().buildings[size_t(k)] != nullptr, k == 1) << k;
    ASSERT_NE(pm().buildings[1], nullptr);
    EXPECT_EQ(*pm().buildings[1]->blocks, floors);
    EXPECT_EQ(pm().buildings[1]->style, style);
    ASSERT_NE(pm().buildingsObjects[1], nullptr);
    EXPECT_EQ(pieces(pm().buildingsObjects[1]).size(), floors.size());
}

// Lot 1 holds a 4-floor building; the run's building of 3 floors replaces it.
class Replacement : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        City city{};
        city[1] = makeBuilding(1, 0, 4);
        bootWith(city);
        old = pm().buildingsObjects[1];
        oldBytes = readBytes(saveFile());
        endRun(3);
        press("buyBuilding");
        tapLot(1);
        ASSERT_TRUE(isShown(pm().replaceDialog));
        EXPECT_EQ(pm().removingBuilding, old);
        EXPECT_EQ(pm().removingBuildingPos, 1);
    }
    void expectReplaced() {
        EXPECT_FALSE(isShown(pm().replaceDialog));
        EXPECT_EQ(pm().buildings[1]->blocks, pm().floors);
        EXPECT_EQ(pm().orderNumbers[1], 3);
        EXPECT_NE(readBytes(saveFile()), oldBytes);
        EXPECT_FLOAT_EQ(pm().removingPart, 0.78f * 4 - pm().startFallingVector.y);  // one frame in
        // Both move the same distance each frame, one down and one up, until each is spent.
        eng::GameObject* fresh = pm().buildingsObjects[1];
        ASSERT_NE(fresh, old);
        for (int i = 0; i < 5000 && pm().removingBuilding; ++i) {
            const float oldY = old->transform().position().y, freshY = fresh->transform().position().y;
            step();
            if (pm().removingBuilding && pm().buildingPart > 0) {
                EXPECT_NEAR(oldY - old->transform().position().y, fresh->transform().position().y - freshY,
                            1e-4);
                EXPECT_GT(oldY, old->transform().position().y);
            }
        }
        EXPECT_EQ(pm().removingBuilding, nullptr);
        EXPECT_LE(pm().removingPart, 0);
        untilSettled();
        EXPECT_EQ(fresh->transform().localPosition().y, 0.78f * 3);
        EXPECT_EQ(roofOf(fresh)->getComponent<eng::SpriteRenderer>()->sortingOrder, 1);
        EXPECT_EQ(pm().tops[1]->parent(), fresh);
        EXPECT_EQ(pm().top->transform().position(), pm().tops[1]->transform().position());
        EXPECT_EQ(engine->scene().findAny("building1"), fresh);
    }
    eng::GameObject* old = nullptr;
    std::string oldBytes;
};

TEST_F(Replacement, PaidWithExactlyTheCost) {
    store().setInt(keys::diamonds, pm().removeCost);
    press("RemoveBuilding");
    EXPECT_EQ(diamonds(), 0);
    expectReplaced();
}

TEST_F(Replacement, TooFewDiamondsOpenTheDiamondsPanelAndChangeNothing) {
    store().setInt(keys::diamonds, pm().removeCost - 1);
    press("RemoveBuilding");
    EXPECT_TRUE(isShown(pm().diamondsPanel));
    EXPECT_EQ(diamonds(), pm().removeCost - 1);
    EXPECT_TRUE(isShown(pm().replaceDialog));
    EXPECT_FALSE(pm().placed);
    EXPECT_EQ(pm().buildingsObjects[1], old);
    EXPECT_EQ(pm().buildings[1]->blocks->size(), 4u);
    EXPECT_EQ(readBytes(saveFile()), oldBytes);
}

TEST_F(Replacement, TheAdRewardReplacesForFree) {
    EXPECT_NE(shownButton("ShowRewardedAdReplaceBuilding"), nullptr);
    store().setInt(keys::diamonds, 0);
    pm().RemoveBuilding(false);  // what the ad's reward calls
    EXPECT_EQ(diamonds(), 0);
    step();
    expectReplaced();
}

TEST_F(Replacement, ClosingTheDialogLeavesTheLotAsItWas) {
    press("closeDialog");
    EXPECT_FALSE(isShown(pm().replaceDialog));
    EXPECT_FALSE(pm().placed);
    EXPECT_EQ(pm().buildingsObjects[1], old);
    EXPECT_TRUE(isShown(pm().buildingPlacers));
}

// A placement while the last one still rises (the city closed at once, a short run) first
// puts the risen building exactly in its place.
TEST_F(Lots, ANewPlacementFirstFinishesARiseStillUnderWay) {
    endRun(40);
    press("buyBuilding");
    tapLot(0);
    eng::GameObject* first = pm().buildingsObjects[0];
    press("closeCityView");
    endRun(3);
    press("buyBuilding");
    ASSERT_GT(pm().buildingPart, 0);  // still on its way up
    tapLot(1);
    EXPECT_EQ(first->transform().localPosition().y, pm().countBuildingHeight(0));
    EXPECT_EQ(pm().removingBuildingPos, 1);
    untilSettled();
    EXPECT_EQ(first->transform().localPosition().y, pm().countBuildingHeight(0));
    EXPECT_EQ(pm().buildingsObjects[1]->transform().localPosition().y, pm().countBuildingHeight(1));
    EXPECT_EQ(pm().top->transform().position(), pm().tops[0]->transform().position());
}

// A replacement while the building it replaced last time still sinks first takes that one
// away.
TEST_F(Lots, ANewReplacementFirstFinishesASinkStillUnderWay) {
    City city{};
    city[1] = makeBuilding(1, 0, 40);
    bootWith(city);
    for (int run = 0; run < 2; ++run) {
        endRun(3);
        press("buyBuilding");
        tapLot(1);
        ASSERT_TRUE(isShown(pm().replaceDialog));
        pm().RemoveBuilding(false);
        step(5);
        ASSERT_GT(pm().removingPart, 0);
        // The one sinking now and the one rising in its place, nothing older.
        EXPECT_EQ(engine->scene().findAll("building1").size(), 2u) << run;
        press("closeCityView");
    }
    untilSettled();
    EXPECT_EQ(engine->scene().findAll("building1").size(), 1u);
    EXPECT_EQ(pm().buildingsObjects[1]->transform().localPosition().y, pm().countBuildingHeight(1));
}

TEST_F(Lots, TheSecondDistrictIsLockedInAllThreePlaces) {
    endRun(2);
    press("buyBuilding");
    // 1. Its lots are tinted taken, empty or not.
    for (int k = 0; k < kCityLots; ++k)
        EXPECT_EQ(pm().placeHoldersSprites[size_t(k)]->color, k < 5 ? pm().availableHolder : pm().takenHolder)
            << k;
    // 2. A tap there offers the district instead of placing.
    clickLot(7);
    EXPECT_TRUE(isShown(pm().newCityDialog));
    EXPECT_FALSE(pm().placed);
    EXPECT_EQ(pm().buildings[7], nullptr);
    press("closeCityDialog");
    // 3. Scrolling right by one step offers it; closing the offer puts the camera back.
    const eng::Vec3 start = camPos();
    holdArrow(pm().rightBtn, 1);
    EXPECT_TRUE(isShown(pm().newCityDialog));
    EXPECT_FALSE(isShown(pm().upBtn));
    press("closeCityDialog");
    EXPECT_EQ(camPos(), pm().cityCameraPos);
    EXPECT_EQ(camPos(), start);
    step(3);
    EXPECT_FALSE(isShown(pm().newCityDialog));
}

TEST_F(Lots, ATapOnALockedLotAtTheOpeningCameraOpensTheOffer) {
    endRun(2);
    press("buyBuilding");
    sounds();
    tapLot(5);  // the edge of the forest, in view from the start
    step(5);
    EXPECT_TRUE(isShown(pm().newCityDialog));
    EXPECT_EQ(sounds(), std::vector<std::string>{"popUp"});
    EXPECT_FALSE(pm().placed);
    EXPECT_NE(shownButton("BuyCitySpace"), nullptr);
    press("closeCityDialog");
    step(3);
    EXPECT_FALSE(isShown(pm().newCityDialog));
    EXPECT_EQ(camPos(), pm().cityCameraPos);
}

TEST_F(Lots, BuyingTheSecondDistrict) {
    keepStore = true;
    boot();
    endRun(2);
    press("buyBuilding");
    // The offer shows while the view is scrolled right.
    holdArrow(pm().rightBtn, 1);
    ASSERT_TRUE(isShown(pm().newCityDialog));

    store().setInt(keys::diamonds, 49);
    press("BuyCitySpace");
    EXPECT_TRUE(isShown(pm().diamondsPanel));
    EXPECT_EQ(diamonds(), 49);
    EXPECT_TRUE(isShown(pm().forest));
    EXPECT_FALSE(pm().city1);
    pm().closeDiamondsPanel();

    store().setInt(keys::diamonds, 50);
    press("BuyCitySpace");
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(store().getInt(keys::city1), 1);
    EXPECT_TRUE(pm().city1);
    EXPECT_FALSE(isShown(pm().forest));
    EXPECT_FALSE(isShown(pm().newCityDialog));
    for (int k = 5; k < kCityLots; ++k)
        EXPECT_EQ(pm().placeHoldersSprites[size_t(k)]->color, pm().availableHolder);

    // Scrolling right no longer offers it, and its lots take buildings.
    holdArrow(pm().rightBtn, 4);
    EXPECT_FALSE(isShown(pm().newCityDialog));
    clickLot(8);
    EXPECT_NE(pm().buildings[8], nullptr);

    boot();
    EXPECT_TRUE(pm().city1);
    EXPECT_FALSE(isShown(pm().forest));
    EXPECT_NE(pm().buildings[8], nullptr);
}

TEST_F(Lots, APressThatGoesOverAButtonPlacesNothing) {
    endRun(2);
    press("buyBuilding");
    // Pressed on the close button (a UI button becomes the selected object), released on a lot.
    eng::Rect r =
        shownButton("closeCityView")->gameObject()->getComponent<eng::RectTransform>()->screenRect();
    pointer = {r.x + r.w / 2, r.y + r.h / 2};
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    frame(down);
    placer(0)->onPointerDown();
    placer(0)->onPointerDrag();
    EXPECT_TRUE(placer(0)->isOverButton);
    placer(0)->onPointerClick();
    EXPECT_EQ(pm().buildings[0], nullptr);
}

}  // namespace
}  // namespace citytest
