#include <cmath>
#include <set>

#include "city/city_buildings.h"
#include "city/city_test_support.h"
#include "city/lots.h"
#include "platform/random.h"
#include "run/beam_walk.h"
#include "run/height_readout.h"
#include "run/run_tower.h"
#include "ui/shown.h"

namespace citytest {
namespace {

TEST(FacadeCrop, MapsTheBeamOntoTheTexture) {
    struct Case {
        int W;
        float size, pos;
        float x, w;
    } cases[] = {
        // Full width, centred: the whole texture (up to the 5.6 / 5.61 rounding).
        {576, 5.6f / 0.3f, 0, 288 - 5.6f / 0.3f / 18.7f * 288, 5.6f / 0.3f / 18.7f * 576},
        // Half width at the left end of the beam.
        {576, 2.8f / 0.3f, -1.4f, 288 - 1.4f / 2.82f * 288 - 2.8f / 0.3f / 18.7f * 288,
         2.8f / 0.3f / 18.7f * 576},
        // Narrow, right of the middle.
        {576, 2, 1.5f, 288 + 1.5f / 2.82f * 288 - 2 / 18.7f * 288, 2 / 18.7f * 576},
        // An odd width: the middle is W div 2, the width scales with all of W.
        {577, 10, 0, 288 - 10 / 18.7f * 288, 10 / 18.7f * 577},
    };
    for (const Case& c : cases) {
        eng::Rect r = city::facadeCrop(c.W, c.size, c.pos, 160, 80);
        EXPECT_NEAR(r.x, c.x, 1e-3) << c.W << " " << c.size << " " << c.pos;
        EXPECT_NEAR(r.w, c.w, 1e-3);
        EXPECT_EQ(r.y, 160);
        EXPECT_EQ(r.h, 80);
    }
    // A beam's full width reaches from the texture's left edge to its right edge.
    eng::Rect full = city::facadeCrop(576, 5.6f / 0.3f, 0, 0, 80);
    EXPECT_NEAR(full.x, 0.5f, 0.05f);
    EXPECT_NEAR(full.x + full.w, 575.5f, 0.05f);
}

TEST(FacadeCrop, FloorSlicesClimbAndWrap) {
    EXPECT_FLOAT_EQ(city::floorSliceHeight(576), 80);
    // 2040 rows, 40 never sampled: the band is 1920 rows and floor 24 starts over.
    const std::pair<int, float> slices[] = {{0, 0}, {1, 80}, {23, 1840}, {24, 0}, {25, 80}, {4991, 1840}};
    for (auto [i, y] : slices) EXPECT_FLOAT_EQ(city::floorSliceY(576, 2040, 40, i), y) << i;
    // A band that is no multiple of the slice wraps part way into the bottom slice.
    EXPECT_FLOAT_EQ(city::floorSliceY(576, 2000, 40, 24), 1920 - 1880);
    // A texture too short for even one slice above the bottom one never wraps anywhere else.
    EXPECT_FLOAT_EQ(city::floorSliceY(576, 100, 40, 3), 0);
    // To the bit what the remainder of the slice's rise by the band is, up the tallest towers.
    const struct {
        int w, h;
        float end;
    } textures[] = {{576, 2040, 40}, {577, 2000, 37.5f}, {500, 1999, 3}, {64, 300, 0}};
    for (const auto& t : textures) {
        const float h = city::floorSliceHeight(t.w), band = float(t.h) - t.end - h;
        for (int i = 0; i < 300000; i += 7)
            ASSERT_EQ(city::floorSliceY(t.w, t.h, t.end, i), std::fmod(h * float(i), band))
                << t.w << " " << i;
    }
}

TEST(BuildingStyle, ShortAndTallStylesFollowTheFloorCount) {
    eng::Random::seed(99);
    for (int count : {0, 29, 30, 31, 500}) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) seen.insert(city::drawBuildingStyle(4, count));
        const std::set<int> want = count <= 29   ? std::set<int>{0, 1, 3}
                                   : count == 30 ? std::set<int>{0, 1, 2, 3}
                                                 : std::set<int>{0, 2, 3};
        EXPECT_EQ(seen, want) << count;
    }
    // With fewer styles the rule still ends: one style is always style 0.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(city::drawBuildingStyle(1, 40), 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(city::drawBuildingStyle(2, 40), 0);
}

using BuildingAssembly = CityFixture;

TEST_F(BuildingAssembly, SavedLotsStandFinishedOnTheirLotsAtStartUp) {
    City city{};
    city[0] = makeBuilding(0, 0, 12);
    city[4] = makeBuilding(4, 2, 40);
    city[9] = makeBuilding(9, 3, 3);
    bootWith(city);
    EXPECT_EQ(lots().buildingPart, 0);
    for (int lot : {0, 4, 9}) {
        SCOPED_TRACE(lot);
        const Building& b = *cityBuildings().buildings[size_t(lot)];
        eng::GameObject* root = cityBuildings().buildingsObjects[size_t(lot)];
        ASSERT_NE(root, nullptr);
        auto ps = pieces(root);
        ASSERT_EQ(ps.size(), b.blocks->size());
        // A few objects, not one per floor: the floors' strip, the roof, the label, the top.
        EXPECT_LE(root->children().size(), 4u);
        const float a = 9.f * float(lot) + 10.f;
        for (size_t i = 0; i < ps.size(); ++i) {
            eng::Vec3 p = ps[i].position;
            EXPECT_NEAR(p.x, b.blocks->items[i].pos + a, 1e-4);
            EXPECT_NEAR(p.y, -4.139179f + 0.78f * float(i), 1e-4);
            EXPECT_EQ(ps[i].order, -2);
            EXPECT_EQ(ps[i].texture, cityBuildings().textures[size_t(b.style)]);
            EXPECT_FLOAT_EQ(ps[i].rect.y, std::fmod(80.f * float(i), 1920.f));
            EXPECT_EQ(ps[i].scale.x, cityBuildings().blockScales[size_t(b.style)]);
        }
        eng::GameObject* roof = roofOf(root);
        ASSERT_NE(roof, nullptr);
        EXPECT_EQ(roof->getComponent<eng::SpriteRenderer>()->sortingOrder, -1);
        EXPECT_NEAR(
            roof->transform().position().y,
            -4.139179f + 0.78f * float(b.blocks->size()) + cityBuildings().roofHeights[size_t(b.style)],
            1e-4);
        // The lot's label and top ride on the building.
        EXPECT_EQ(cityBuildings().measureCanvases[size_t(lot) + 1]->parent(), root);
        EXPECT_TRUE(isShown(cityBuildings().measureCanvases[size_t(lot) + 1]));
        EXPECT_EQ(cityBuildings().tops[size_t(lot)]->parent(), root);
        EXPECT_EQ(cityBuildings().tops[size_t(lot)]->transform().position(), roof->transform().position());
    }
    EXPECT_EQ(heightReadout().measureTexts[1]->text(), "-60m");
    EXPECT_EQ(heightReadout().measureTexts[5]->text(), "-200m");
    EXPECT_EQ(heightReadout().measureTexts[10]->text(), "-15m");
    // The highest top is the 40-floor building's.
    EXPECT_EQ(cityBuildings().top->transform().position(), cityBuildings().tops[4]->transform().position());
    // In feet the labels follow the unit switch: 12 x 16.4 rounds to 197.
    heightReadout().swapMetrics();
    EXPECT_EQ(heightReadout().measureTexts[1]->text(), "-197ft");
    EXPECT_EQ(heightReadout().measureTexts[10]->text(), "-49ft");
}

TEST_F(BuildingAssembly, LabelsAreWrittenInTheStoredUnit) {
    City city{};
    city[2] = makeBuilding(2, 1, 12);
    keepStore = true;
    boot();
    store().setInt(keys::ft, 1);
    bootWith(city);
    EXPECT_EQ(heightReadout().measureTexts[3]->text(), "-197ft");
}

TEST_F(BuildingAssembly, TheTopMarkerParksWithoutBuildings) {
    EXPECT_EQ(cityBuildings().top->transform().position().x, 1050);
    EXPECT_EQ(cityBuildings().top->transform().position().y, -5);
    for (auto* t : cityBuildings().tops) EXPECT_LT(t->transform().position().y, -5);
}

TEST_F(BuildingAssembly, AReplacementDrawsAboveTheLotsOrderAndBelowGround) {
    cityBuildings().orderNumbers[3] = 3;
    auto b = makeBuilding(3, 1, 7);
    cityBuildings().buildings[3] = b;
    cityBuildings().BuildABuilding(b, true, 3);
    eng::GameObject* root = cityBuildings().buildingsObjects[3];
    for (const auto& p : pieces(root)) EXPECT_EQ(p.order, 2);
    EXPECT_EQ(roofOf(root)->getComponent<eng::SpriteRenderer>()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(lots().buildingPart, 0.78f * 7);
    ASSERT_FALSE(pieces(root).empty());
    EXPECT_NEAR(pieces(root)[0].position.y, -4.139179f - 0.78f * 7, 1e-4);
}

TEST_F(BuildingAssembly, TheRunsBuildingTakesTheConstructionsPlace) {
    struct Case {
        int floors;
        float labelScale;
    } cases[] = {{4, 1}, {31, 31.f / 30}, {40, 40.f / 30}};
    for (const Case& c : cases) {
        boot();
        SCOPED_TRACE(c.floors);
        skipFirstMoveHint();
        press("startGame");
        cut(0.4f);
        walkOff();
        ASSERT_EQ(beamWalk().constsructionBlocks.size(), 1u);
        float rowX = beamWalk().constsructionBlocks[0]->transform().position().x;
        for (int i = 2; i < c.floors; ++i) runTower().floors->add({12, 0.3f});
        runTower().countNumber = c.floors - 1;
        untilGameOver();
        ASSERT_EQ(int(runTower().floors->size()), c.floors);
        EXPECT_FALSE(isShown(beamWalk().startMetalPart));
        EXPECT_FLOAT_EQ(beamWalk().constsructionBlocks[0]->transform().position().x, rowX - 1000);
        ASSERT_NE(cityBuildings().currentBuilding, nullptr);
        auto ps = pieces(cityBuildings().currentBuilding);
        ASSERT_EQ(int(ps.size()), c.floors);
        EXPECT_NEAR(ps[0].position.x, (*runTower().floors).items[0].pos, 1e-4);
        EXPECT_EQ(cityBuildings().buildingStyle, cityBuildings().style);
        EXPECT_FLOAT_EQ(cityBuildings().measureCanvases[0]->transform().localScale().x, c.labelScale);
        EXPECT_TRUE(isShown(cityBuildings().measureCanvases[0]));
        EXPECT_EQ(heightReadout().measureTexts[0]->text(), "-" + std::to_string(5 * (c.floors - 1)) + "m");
        // The label stands right of the roof.
        eng::Vec3 roof = roofOf(cityBuildings().currentBuilding)->transform().position();
        EXPECT_GT(cityBuildings().measureCanvases[0]->transform().position().x, roof.x + 2.35f);
    }
}

TEST_F(BuildingAssembly, FloorsOutsideABeamAreDrawnWithinItAndKept) {
    City city{};
    city[1] = makeBuilding(1, 0, 3);
    city[1]->blocks->items[1] = {1e30f, -1e30f};
    bootWith(city);
    ASSERT_NE(cityBuildings().buildingsObjects[1], nullptr);
    auto ps = pieces(cityBuildings().buildingsObjects[1]);
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_NEAR(ps[1].position.x, 19 - 5.6f, 1e-4);
    EXPECT_EQ(cityBuildings().buildings[1]->blocks->items[1].pos, -1e30f);  // the record is untouched
    int lines = 0;
    for (auto& l : logLines) lines += l.find("outside a beam's range") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace citytest
