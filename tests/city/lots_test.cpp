#include "city/lots.h"

#include <algorithm>

#include "city/city_buildings.h"
#include "city/city_test_support.h"
#include "city/city_view.h"
#include "city/screen_fit.h"
#include "city/second_district.h"
#include "economy/wallet.h"
#include "run/continue_and_replay.h"
#include "run/run_tower.h"
#include "ui/shown.h"

namespace citytest {
namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

using LotsTest = CityFixture;

TEST_F(LotsTest, SellingPaysFiveCoinsPerFloorAndPlacesNothing) {
    const int money = store().getInt(keys::money);
    endRun(13);  // 12 counted floors
    press("sellBuilding");
    EXPECT_EQ(store().getInt(keys::money), money + 60);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    for (auto& b : cityBuildings().buildings) EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(runState().built);
    EXPECT_EQ(cityBuildings().currentBuilding, nullptr);
}

TEST_F(LotsTest, PlacingOnAnEmptyLotSavesItAndRaisesItIntoPlace) {
    const int money = store().getInt(keys::money);
    endRun(6);
    press("buyBuilding");
    EXPECT_TRUE(isShown(lots().buildingPlacers));
    EXPECT_EQ(lots().placeHoldersSprites[0]->color, lots().availableHolder);
    sounds();
    tapLot(0);

    ASSERT_NE(cityBuildings().buildings[0], nullptr);
    EXPECT_EQ(cityBuildings().buildings[0]->blocks, runTower().floors);  // the run's own list
    EXPECT_EQ(cityBuildings().buildings[0]->style, cityBuildings().style);
    EXPECT_TRUE(lots().placed);
    EXPECT_FALSE(isShown(lots().buildingPlacers));
    EXPECT_TRUE(has(sounds(), "novaZgrada"));
    EXPECT_TRUE(std::filesystem::exists(saveFile()));
    EXPECT_EQ(store().getInt(keys::money), money);  // placing pays nothing

    // It starts its own height below its place and rises exactly into it.
    eng::GameObject* root = cityBuildings().buildingsObjects[0];
    const float height = 0.78f * 6;
    // (The frame of the tap already made its first step.)
    EXPECT_FLOAT_EQ(lots().buildingPart, height - lots().startFallingVector.y);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, lots().startFallingVector.y);
    untilSettled();
    EXPECT_EQ(root->transform().localPosition().y, cityBuildings().countBuildingHeight(0));
    auto ps = pieces(root);
    ASSERT_EQ(ps.size(), 6u);
    for (size_t i = 0; i < ps.size(); ++i) EXPECT_NEAR(ps[i].position.y, -4.139179f + 0.78f * float(i), 2e-4);
    EXPECT_EQ(cityBuildings().measureCanvases[1]->parent(), root);

    // A second tap places nothing more: the lots are hidden until the next run.
    EXPECT_FALSE(isShown(lot(1)));
    press("closeCityView");
    EXPECT_FALSE(lots().placed);
    EXPECT_FALSE(runState().started);
    EXPECT_FALSE(runState().cityPanelShown);
    EXPECT_TRUE(isShown(continueAndReplay().instructionText));
    EXPECT_NE(runTower().floors, cityBuildings().buildings[0]->blocks);  // the next run has a list of its own
}

TEST_F(LotsTest, ARestartBringsTheCityBack) {
    keepStore = true;
    boot();
    endRun(5);
    press("buyBuilding");
    tapLot(1);
    untilSettled();
    const FloorList floors = *cityBuildings().buildings[1]->blocks;
    const int style = cityBuildings().buildings[1]->style;

    boot();
    for (int k = 0; k < kCityLots; ++k)
        EXPECT_EQ(cityBuildings().buildings[size_t(k)] != nullptr, k == 1) << k;
    ASSERT_NE(cityBuildings().buildings[1], nullptr);
    EXPECT_EQ(*cityBuildings().buildings[1]->blocks, floors);
    EXPECT_EQ(cityBuildings().buildings[1]->style, style);
    ASSERT_NE(cityBuildings().buildingsObjects[1], nullptr);
    EXPECT_EQ(pieces(cityBuildings().buildingsObjects[1]).size(), floors.size());
}

// Lot 1 holds a 4-floor building; the run's building of 3 floors replaces it.
class Replacement : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        City city{};
        city[1] = makeBuilding(1, 0, 4);
        bootWith(city);
        old = cityBuildings().buildingsObjects[1];
        oldBytes = readBytes(saveFile());
        endRun(3);
        press("buyBuilding");
        tapLot(1);
        ASSERT_TRUE(isShown(lots().replaceDialog));
        EXPECT_EQ(lots().removingBuilding, old);
        EXPECT_EQ(lots().removingBuildingPos, 1);
    }
    void expectReplaced() {
        EXPECT_FALSE(isShown(lots().replaceDialog));
        EXPECT_EQ(cityBuildings().buildings[1]->blocks, runTower().floors);
        EXPECT_EQ(cityBuildings().orderNumbers[1], 3);
        EXPECT_NE(readBytes(saveFile()), oldBytes);
        EXPECT_FLOAT_EQ(lots().removingPart, 0.78f * 4 - lots().startFallingVector.y);  // one frame in
        // Both move the same distance each frame, one down and one up, until each is spent.
        eng::GameObject* fresh = cityBuildings().buildingsObjects[1];
        ASSERT_NE(fresh, old);
        for (int i = 0; i < 5000 && lots().removingBuilding; ++i) {
            const float oldY = old->transform().position().y, freshY = fresh->transform().position().y;
            step();
            if (lots().removingBuilding && lots().buildingPart > 0) {
                EXPECT_NEAR(oldY - old->transform().position().y, fresh->transform().position().y - freshY,
                            1e-4);
                EXPECT_GT(oldY, old->transform().position().y);
            }
        }
        EXPECT_EQ(lots().removingBuilding, nullptr);
        EXPECT_LE(lots().removingPart, 0);
        untilSettled();
        EXPECT_EQ(fresh->transform().localPosition().y, 0.78f * 3);
        EXPECT_EQ(roofOf(fresh)->getComponent<eng::SpriteRenderer>()->sortingOrder, 1);
        EXPECT_EQ(cityBuildings().tops[1]->parent(), fresh);
        EXPECT_EQ(cityBuildings().top->transform().position(),
                  cityBuildings().tops[1]->transform().position());
        EXPECT_EQ(engine->scene().findAny("building1"), fresh);
    }
    eng::GameObject* old = nullptr;
    std::string oldBytes;
};

TEST_F(Replacement, PaidWithExactlyTheCost) {
    store().setInt(keys::diamonds, lots().removeCost);
    press("RemoveBuilding");
    EXPECT_EQ(diamonds(), 0);
    expectReplaced();
}

TEST_F(Replacement, TooFewDiamondsOpenTheDiamondsPanelAndChangeNothing) {
    store().setInt(keys::diamonds, lots().removeCost - 1);
    press("RemoveBuilding");
    EXPECT_TRUE(isShown(wallet().diamondsPanel));
    EXPECT_EQ(diamonds(), lots().removeCost - 1);
    EXPECT_TRUE(isShown(lots().replaceDialog));
    EXPECT_FALSE(lots().placed);
    EXPECT_EQ(cityBuildings().buildingsObjects[1], old);
    EXPECT_EQ(cityBuildings().buildings[1]->blocks->size(), 4u);
    EXPECT_EQ(readBytes(saveFile()), oldBytes);
}

TEST_F(Replacement, TheAdRewardReplacesForFree) {
    EXPECT_NE(shownButton("ShowRewardedAdReplaceBuilding"), nullptr);
    store().setInt(keys::diamonds, 0);
    lots().RemoveBuilding(false);  // what the ad's reward calls
    EXPECT_EQ(diamonds(), 0);
    step();
    expectReplaced();
}

TEST_F(Replacement, ClosingTheDialogLeavesTheLotAsItWas) {
    press("closeDialog");
    EXPECT_FALSE(isShown(lots().replaceDialog));
    EXPECT_FALSE(lots().placed);
    EXPECT_EQ(cityBuildings().buildingsObjects[1], old);
    EXPECT_TRUE(isShown(lots().buildingPlacers));
}

// A placement while the last one still rises (the city closed at once, a short run) first
// puts the risen building exactly in its place.
TEST_F(LotsTest, ANewPlacementFirstFinishesARiseStillUnderWay) {
    endRun(40);
    press("buyBuilding");
    tapLot(0);
    eng::GameObject* first = cityBuildings().buildingsObjects[0];
    press("closeCityView");
    endRun(3);
    press("buyBuilding");
    ASSERT_GT(lots().buildingPart, 0);  // still on its way up
    tapLot(1);
    EXPECT_EQ(first->transform().localPosition().y, cityBuildings().countBuildingHeight(0));
    EXPECT_EQ(lots().removingBuildingPos, 1);
    untilSettled();
    EXPECT_EQ(first->transform().localPosition().y, cityBuildings().countBuildingHeight(0));
    EXPECT_EQ(cityBuildings().buildingsObjects[1]->transform().localPosition().y,
              cityBuildings().countBuildingHeight(1));
    EXPECT_EQ(cityBuildings().top->transform().position(), cityBuildings().tops[0]->transform().position());
}

// A replacement while the building it replaced last time still sinks first takes that one
// away.
TEST_F(LotsTest, ANewReplacementFirstFinishesASinkStillUnderWay) {
    City city{};
    city[1] = makeBuilding(1, 0, 40);
    bootWith(city);
    for (int run = 0; run < 2; ++run) {
        endRun(3);
        press("buyBuilding");
        tapLot(1);
        ASSERT_TRUE(isShown(lots().replaceDialog));
        lots().RemoveBuilding(false);
        step(5);
        ASSERT_GT(lots().removingPart, 0);
        // The one sinking now and the one rising in its place, nothing older.
        EXPECT_EQ(engine->scene().findAll("building1").size(), 2u) << run;
        press("closeCityView");
    }
    untilSettled();
    EXPECT_EQ(engine->scene().findAll("building1").size(), 1u);
    EXPECT_EQ(cityBuildings().buildingsObjects[1]->transform().localPosition().y,
              cityBuildings().countBuildingHeight(1));
}

TEST_F(LotsTest, TheSecondDistrictIsLockedInAllThreePlaces) {
    endRun(2);
    press("buyBuilding");
    // 1. Its lots are tinted taken, empty or not.
    for (int k = 0; k < kCityLots; ++k)
        EXPECT_EQ(lots().placeHoldersSprites[size_t(k)]->color,
                  k < 5 ? lots().availableHolder : lots().takenHolder)
            << k;
    // 2. A tap there offers the district instead of placing.
    clickLot(7);
    EXPECT_TRUE(isShown(secondDistrict().newCityDialog));
    EXPECT_FALSE(lots().placed);
    EXPECT_EQ(cityBuildings().buildings[7], nullptr);
    press("closeCityDialog");
    // 3. Scrolling right by one step offers it; closing the offer puts the camera back.
    const eng::Vec3 start = camPos();
    holdArrow(cityView().rightBtn, 1);
    EXPECT_TRUE(isShown(secondDistrict().newCityDialog));
    EXPECT_FALSE(isShown(cityView().upBtn));
    press("closeCityDialog");
    EXPECT_EQ(camPos(), screenFit().cityCameraPos);
    EXPECT_EQ(camPos(), start);
    step(3);
    EXPECT_FALSE(isShown(secondDistrict().newCityDialog));
}

TEST_F(LotsTest, ATapOnALockedLotAtTheOpeningCameraOpensTheOffer) {
    endRun(2);
    press("buyBuilding");
    sounds();
    tapLot(5);  // the edge of the forest, in view from the start
    step(5);
    EXPECT_TRUE(isShown(secondDistrict().newCityDialog));
    EXPECT_EQ(sounds(), std::vector<std::string>{"popUp"});
    EXPECT_FALSE(lots().placed);
    EXPECT_NE(shownButton("BuyCitySpace"), nullptr);
    press("closeCityDialog");
    step(3);
    EXPECT_FALSE(isShown(secondDistrict().newCityDialog));
    EXPECT_EQ(camPos(), screenFit().cityCameraPos);
}

TEST_F(LotsTest, BuyingTheSecondDistrict) {
    keepStore = true;
    boot();
    endRun(2);
    press("buyBuilding");
    // The offer shows while the view is scrolled right.
    holdArrow(cityView().rightBtn, 1);
    ASSERT_TRUE(isShown(secondDistrict().newCityDialog));

    store().setInt(keys::diamonds, 49);
    press("BuyCitySpace");
    EXPECT_TRUE(isShown(wallet().diamondsPanel));
    EXPECT_EQ(diamonds(), 49);
    EXPECT_TRUE(isShown(secondDistrict().forest));
    EXPECT_FALSE(secondDistrict().city1);
    wallet().closeDiamondsPanel();

    store().setInt(keys::diamonds, 50);
    press("BuyCitySpace");
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(store().getInt(keys::city1), 1);
    EXPECT_TRUE(secondDistrict().city1);
    EXPECT_FALSE(isShown(secondDistrict().forest));
    EXPECT_FALSE(isShown(secondDistrict().newCityDialog));
    for (int k = 5; k < kCityLots; ++k)
        EXPECT_EQ(lots().placeHoldersSprites[size_t(k)]->color, lots().availableHolder);

    // Scrolling right no longer offers it, and its lots take buildings.
    holdArrow(cityView().rightBtn, 4);
    EXPECT_FALSE(isShown(secondDistrict().newCityDialog));
    clickLot(8);
    EXPECT_NE(cityBuildings().buildings[8], nullptr);

    boot();
    EXPECT_TRUE(secondDistrict().city1);
    EXPECT_FALSE(isShown(secondDistrict().forest));
    EXPECT_NE(cityBuildings().buildings[8], nullptr);
}

TEST_F(LotsTest, APressThatGoesOverAButtonPlacesNothing) {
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
    EXPECT_EQ(cityBuildings().buildings[0], nullptr);
}

}  // namespace
}  // namespace citytest
