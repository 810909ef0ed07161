// Texts and marks stand clear of what could hide them: the best height above the game-over
// ribbon, the quest badge above its text, the item cards' marks above their pictures, names
// inside their cards, balances inside their pills, the chest's prize names on their cards,
// and the city's labels over the forest and clear of the city-limit sign.
#include "city/city_buildings.h"
#include "city/city_test_support.h"
#include "economy/chest_script.h"
#include "economy/items_and_quests.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "support/screen_checks.h"
#include "ui/shown.h"

namespace {

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const eng::Rect& in, const eng::Rect& out, float margin) {
    return in.x >= out.x + margin && in.y >= out.y && in.x + in.w <= out.x + out.w - margin &&
           in.y + in.h <= out.y + out.h;
}

class TextClearance : public citytest::CityFixture {
protected:
    eng::GameObject* obj(const std::string& name) {
        eng::GameObject* o = engine->scene().findAny(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    eng::Rect rect(const std::string& name) {
        return obj(name)->getComponent<eng::RectTransform>()->screenRect();
    }
};

TEST_F(TextClearance, TheBestHeightStaysAboveTheGameOverRibbon) {
    for (auto size :
         {eng::Vec2{1080, 1920}, eng::Vec2{720, 1280}, eng::Vec2{1170, 2532}, eng::Vec2{1536, 2048}}) {
        boot(int(size.x), int(size.y));
        endRun(4);
        ASSERT_TRUE(isShown(heightReadout().highscoreTexts[0]->gameObject()));
        EXPECT_FALSE(overlap(rect("highscoreText"), rect("gameOverPanelRibbon"))) << size.x;
        EXPECT_FALSE(overlap(rect("countText"), rect("gameOverPanelRibbon"))) << size.x;
        // And the panel ends above the bottom bar.
        EXPECT_FALSE(overlap(rect("gameOverPanelBox"), rect("shopBtn"))) << size.x;
    }
}

TEST_F(TextClearance, TheOffersCountdownStandsClearOfItsTextAndButtons) {
    skipFirstMoveHint();
    press("startGame");
    cut(1.0f);
    walkOff();
    for (int i = 0; i < 600 && !isShown(fallAndGameOver().fallPanel); ++i) step();
    ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
    const eng::Rect ring = rect("offerCountdown");
    for (const char* other : {"fallText", "continueButton", "fallPanelRibbon"})
        EXPECT_FALSE(overlap(ring, rect(other))) << other;
    EXPECT_FALSE(overlap(rect("fallText"), rect("continueButton")));
    EXPECT_TRUE(inside(ring, rect("fallPanelBox"), 0));
}

TEST_F(TextClearance, MarksAndNamesKeepToTheirPlaces) {
    // The quest badges sit above their texts.
    for (size_t q = 1; q <= itemsAndQuests().questDialogs.size(); ++q) {
        const std::string n = std::to_string(q);
        EXPECT_FALSE(overlap(rect("questBadge" + n), rect("questText" + n))) << q;
    }
    // Item cards: the corner marks above the picture; the name clear of the card's edges.
    int cards = 0;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; engine->scene().findAny("item" + std::to_string(t) + "_" + std::to_string(i)); ++i) {
            const std::string n = std::to_string(t) + "_" + std::to_string(i);
            for (const char* mark : {"itemLock", "itemTick", "itemStar"}) {
                if (!engine->scene().findAny(mark + n)) continue;
                EXPECT_FALSE(overlap(rect(mark + n), rect("itemIcon" + n))) << mark << n;
            }
            EXPECT_TRUE(inside(rect("itemName" + n), rect("item" + n), 20)) << n;
            ++cards;
        }
    EXPECT_GT(cards, 15);
    // The balances keep off the rounded end of their pill.
    for (const char* counter : {"moneyCounter", "diamondCounter"})
        EXPECT_TRUE(inside(rect(std::string(counter) + "Text"), rect(counter), 30)) << counter;
}

TEST_F(TextClearance, PrizesRiseOnCardsWithTheirNames) {
    store().setInt(keys::money, 100000);
    for (int c = 0; c < 2; ++c) {
        eng::GameObject* o = obj(c == 0 ? "ordinaryChest" : "premiumChest");
        chestScript& chest = *o->getComponent<chestScript>();
        chest.openChestPanel();
        chest.open();
        step(int(chest.animTime * 60) + 2);
        const eng::Rect box =
            chest.chestPanel->children().front()->getComponent<eng::RectTransform>()->screenRect();
        for (int k : chest.pickedItems) {
            eng::GameObject* prize = chest.items[size_t(k)].gameObject;
            ASSERT_NE(prize->getComponent<eng::Image>(), nullptr);  // the light card
            const eng::Rect card = prize->getComponent<eng::RectTransform>()->screenRect();
            const std::string id = std::to_string(c) + "_" + std::to_string(chest.items[size_t(k)].ind);
            EXPECT_TRUE(inside(rect("prizeName" + id), card, 0)) << id;
            EXPECT_TRUE(inside(card, box, 0)) << id;
            for (eng::GameObject* tier : chest.tierTexts)
                EXPECT_FALSE(overlap(card, tier->getComponent<eng::RectTransform>()->screenRect())) << id;
        }
        chest.closeChestPanel();
    }
}

TEST_F(TextClearance, CityLabelsShowOverTheForestAndClearOfTheSign) {
    City city{};
    city[4] = citytest::makeBuilding(4, 0, 4);
    city[9] = citytest::makeBuilding(9, 0, 3, 18.6f);  // as wide as a beam gets
    bootWith(city);
    // Lot 4's label reaches over the forest while the district is not bought.
    std::vector<eng::GameObject*> forest = engine->scene().findAll("forestTile");
    ASSERT_FALSE(forest.empty());
    const int forestOrder = forest[0]->getComponent<eng::SpriteRenderer>()->sortingOrder;
    const eng::SpriteRenderer* plate4 =
        cityBuildings().measureCanvases[5]->children().front()->getComponent<eng::SpriteRenderer>();
    ASSERT_NE(plate4, nullptr);
    EXPECT_GT(plate4->worldBounds().maxX, forest[0]->getComponent<eng::SpriteRenderer>()->worldBounds().minX);
    EXPECT_LT(forestOrder, plate4->sortingOrder);
    EXPECT_LT(forestOrder, heightReadout().measureTexts[5]->sortingOrder);
    // Lot 9's label ends left of the sign.
    const eng::Bounds sign = obj("cityLimit")->getComponent<eng::SpriteRenderer>()->worldBounds();
    const eng::SpriteRenderer* plate9 =
        cityBuildings().measureCanvases[10]->children().front()->getComponent<eng::SpriteRenderer>();
    ASSERT_NE(plate9, nullptr);
    EXPECT_LT(plate9->worldBounds().maxX, sign.minX);
}

}  // namespace
