/*
 * Drives the chests from prize table to reveal: weighted draws, the premium chest's three
 * different prizes, the charge, and the opening that runs on a timer. Some tests call the draw
 * functions on a bare chestScript, the others take a chest from the booted scene, put money in the
 * store, open it and step frames. Payment and ownership are settled in open() itself, while
 * sounds, sprites and buttons follow as chestTimer runs down, so the checks come in two groups
 * around step(). The store and the gathered sounds are shared within a test, so their state before
 * each action matters.
 */
#include <algorithm>

#include "audio/menus.h"
#include "economy/chest_script.h"
#include "economy/wallet.h"
#include "platform/random.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

using Strings = std::vector<std::string>;

class ChestTest : public GameFixture {
protected:
    // Index 0 is the ordinary chest and any other index the premium one. The object is looked up
    // anew on each call, so a test that boots again gets the chest of the new scene.
    chestScript& chest(int i) {
        eng::GameObject* o = engine->scene().findAny(i == 0 ? "ordinaryChest" : "premiumChest");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<chestScript>();
    }
    // Reading the sounds also empties the list. A call whose result is dropped therefore clears
    // what came before, so that the next reading holds just the sounds of the step under test.
    Strings sounds() { return takePlayedSounds(); }
    int count(const Strings& s, const char* name) { return int(std::count(s.begin(), s.end(), name)); }
    // A bare prize table (item numbers that no entry of the scene uses).
    static chestScript table(std::vector<float> weights, float used) {
        // The entries have no game object, so such a chest serves for the draw functions and not
        // for open(). Numbers run from 900 in the order of the weights: own(900) marks the first
        // prize.
        chestScript c;
        for (size_t i = 0; i < weights.size(); ++i)
            c.items.push_back({nullptr, 900 + int(i), weights[i], false});
        c.usedProbability = used;
        return c;
    }
    // State 0 is not owned, 1 owned and 2 worn. Passing 0 takes a prize away again.
    void own(int ind, int state = 1) { store().setInt(keys::itemState(ind), state); }
};

TEST_F(ChestTest, CumulativeWeightsAndTies) {
    chestScript c = table({1, 1, 2}, 0.5f);
    own(900);
    // An owned prize weighs its own weight times usedProbability. With weights 1, 1, 2, the first
    // owned and a factor of 0.5, the running sums are 0.5, then 0.5 + 1 = 1.5, then 1.5 + 2 = 3.5.
    c.setProbabilities();
    EXPECT_EQ(c.itemProbScales, (std::vector<float>{0.5f, 1.5f, 3.5f}));
    // The pick is the first prize whose running sum is not below r. A tie goes to the earlier
    // prize, so 0.5 gives 0 while 0.6 gives 1, and an r above the total of 3.5 gives -1.
    struct Case {
        float r;
        int index;
    } cases[] = {{0, 0}, {0.5f, 0}, {0.6f, 1}, {1.5f, 1}, {1.51f, 2}, {3.5f, 2}, {3.6f, -1}};
    for (auto k : cases) EXPECT_EQ(c.pickIndex(k.r), k.index) << k.r;

    // A prize of weight 0 is never drawn, except the first one at r = 0.
    chestScript z = table({0, 1, 0, 1}, 1);
    // The sums are 0, 1, 1, 2. Index 2 has the same sum as index 1 and so is never the first to
    // reach r; index 0 is reached by r = 0 alone.
    z.setProbabilities();
    EXPECT_EQ(z.pickIndex(0), 0);
    EXPECT_EQ(z.pickIndex(0.01f), 1);
    EXPECT_EQ(z.pickIndex(1), 1);
    EXPECT_EQ(z.pickIndex(1.5f), 3);

    // Everything owned and a factor of 0: the total is 0 and the first prize is drawn.
    chestScript all = table({2, 3}, 0);
    // Worn counts as owned here just as state 1 does. getRandomItem() is called without
    // setProbabilities() before it, since it fills the sums itself.
    own(900);
    own(901, 2);
    EXPECT_EQ(all.getRandomItem(), 0);
    EXPECT_EQ(all.itemProbScales.back(), 0.f);
    EXPECT_EQ(all.drawablePrizes(), 0);
}

TEST_F(ChestTest, PremiumRedrawsSlotsInTurn) {
    // Stands in for the random draw with a fixed list. The position is held by a shared pointer,
    // so copies of the lambda go on from the same place, and it wraps round, so {B} yields B for
    // ever.
    auto scripted = [](std::vector<int> draws) {
        auto next = std::make_shared<size_t>(0);
        return [draws, next] { return draws[(*next)++ % draws.size()]; };
    };
    const int A = 0, B = 1, C = 2;
    std::vector<float> w{1, 1, 1, 1};
    // The three slots first take A, A, B. Slot 0 equals slot 1 and is the first to be drawn again;
    // it gets C, which gives C, A, B. In the next case slot 0 clashes with slot 2 and again slot 0
    // gives way.
    EXPECT_EQ(chestScript::drawDifferent(3, scripted({A, A, B, C}), 100, w), (std::vector<int>{C, A, B}));
    EXPECT_EQ(chestScript::drawDifferent(3, scripted({A, B, A, C}), 100, w), (std::vector<int>{C, B, A}));
    // An empty draw is drawn again in its turn.
    EXPECT_EQ(chestScript::drawDifferent(3, scripted({-1, A, B, C}), 100, w), (std::vector<int>{C, A, B}));
    // A draw that keeps repeating is settled after the cap with the first free prizes.
    EXPECT_EQ(chestScript::drawDifferent(3, scripted({B}), 10, w), (std::vector<int>{B, A, C}));
}

TEST_F(ChestTest, PremiumChestWithFewerThanThreeDrawablePrizesStaysClosed) {
    chestScript& c = chest(1);
    // Two prizes keep a weight, one fewer than the premium chest hands out.
    for (size_t i = 2; i < c.items.size(); ++i) c.items[i].probability = 0;
    store().setInt(keys::money, 10000);
    std::vector<std::string> lines;
    // The sink refers to the local list of lines, so it is taken off again right after open().
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    c.open();
    eng::setLogSink(nullptr);
    EXPECT_EQ(store().getInt(keys::money), 10000);
    // A timer not above 0 means that no opening is running.
    EXPECT_LE(c.chestTimer, 0.f);
    EXPECT_TRUE(c.pickedItems.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("premium chest"), std::string::npos);

    // Owned prizes with a factor of 0 count as not drawable either.
    for (auto& it : c.items) it.probability = 1;
    c.usedProbability = 0;
    // The last two prizes stay unowned. With a factor of 0 the owned ones weigh nothing, so two
    // are drawable and the chest still refuses.
    for (size_t i = 0; i + 2 < c.items.size(); ++i) own(c.items[i].ind);
    c.open();
    EXPECT_EQ(store().getInt(keys::money), 10000);
    // Giving back the first prize makes exactly three drawable, so the draw has one possible set.
    // Its order is left to chance, which is why the picks are sorted before the comparison.
    own(c.items[0].ind, 0);
    c.open();
    EXPECT_EQ(store().getInt(keys::money), 10000 - c.chestPrice);
    std::vector<int> picked = c.pickedItems;
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<int>{0, int(c.items.size()) - 2, int(c.items.size()) - 1}));
}

TEST_F(ChestTest, PriceIsChargedOnlyWhenAffordable) {
    press("openChestPanel");
    chestScript& c = chest(0);
    ASSERT_TRUE(isShown(c.chestPanel));
    EXPECT_FALSE(isShown(menus().shopBtn));  // the main buttons hide behind the panel
    c.chestPrice = 100;
    // One coin short: nothing is charged, started or heard. With exactly 100 the chest opens and
    // leaves 0.
    store().setInt(keys::money, 99);
    sounds();
    c.open();
    EXPECT_EQ(store().getInt(keys::money), 99);
    EXPECT_LE(c.chestTimer, 0.f);
    EXPECT_EQ(sounds(), Strings{});

    store().setInt(keys::money, 100);
    press("open");
    EXPECT_EQ(store().getInt(keys::money), 0);
    EXPECT_EQ(wallet().moneyTexts[0]->text(), "0");
    ASSERT_EQ(c.pickedItems.size(), 1u);
    // pickedItems holds positions in items, while the store is keyed by the prize's number, ind.
    const chestItem& prize = c.items[size_t(c.pickedItems[0])];
    EXPECT_TRUE(isShown(prize.gameObject));
    // The prize is stored as owned at once, before the animation has run.
    EXPECT_EQ(store().getInt(keys::itemState(prize.ind)), 1);
    for (auto* b : c.chestButtons) EXPECT_FALSE(isShown(b));
    // Steps past the end at 60 frames a second: an animTime of 2 gives 122 frames. The two extra
    // ones make up for the fraction that the cast drops.
    step(int(c.animTime * 60) + 2);
    EXPECT_TRUE(isShown(c.chestButtons[2]));
    EXPECT_TRUE(isShown(c.tierTexts[prize.legendary ? 1 : 0]));
    EXPECT_FALSE(isShown(c.tierTexts[prize.legendary ? 0 : 1]));
    press("closeChestPanel");
    EXPECT_FALSE(isShown(c.chestPanel));
    EXPECT_TRUE(isShown(menus().shopBtn));
}

TEST_F(ChestTest, AnOpeningRunsToItsRevealBeforeThePanelGivesWay) {
    store().setInt(keys::money, 10000);
    press("openChestPanel");
    chestScript& c = chest(0);
    press("open");
    ASSERT_TRUE(c.opening());
    // No way out while it runs: the close button and the tabs are held back, and neither a
    // close nor a switch of chests from elsewhere cuts it short.
    EXPECT_EQ(shownButton("closeChestPanel"), nullptr);
    EXPECT_EQ(shownButton("openChestPanel"), nullptr);
    c.closeChestPanel();
    // Calls the binding directly, since the tab that would do so is hidden at this point.
    eng::Bindings::invoke("openChestPanel", 1);
    EXPECT_TRUE(isShown(c.chestPanel));
    EXPECT_FALSE(isShown(chest(1).chestPanel));
    EXPECT_TRUE(c.opening());
    sounds();
    step(int(c.animTime * 60) + 2);
    EXPECT_FALSE(c.opening());
    Strings s = sounds();
    EXPECT_EQ(count(s, "chestBop"), 1);  // heard with the panel in view
    ASSERT_EQ(c.pickedItems.size(), 1u);
    EXPECT_TRUE(isShown(c.items[size_t(c.pickedItems[0])].gameObject));
    // Then both ways out are back.
    eng::Rect tab = engine->scene().find("chestTab0_1")->getComponent<eng::RectTransform>()->screenRect();
    // Taps the middle of the tab on the screen, so the tab must really be there to be hit.
    tapAt({tab.x + tab.w / 2, tab.y + tab.h / 2});  // the tab of the premium chest
    EXPECT_TRUE(isShown(chest(1).chestPanel));
    EXPECT_FALSE(isShown(c.chestPanel));
    press("closeChestPanel");
    EXPECT_FALSE(isShown(chest(1).chestPanel));
    // One price in total: the refused close and switch cost nothing, nor did looking at the other
    // chest.
    EXPECT_EQ(store().getInt(keys::money), 10000 - c.chestPrice);
}

TEST_F(ChestTest, UnopenedChestsAreUsedUpAndStillCharged) {
    chestScript& c = chest(0);
    store().setInt(keys::chest1, 2);
    store().setInt(keys::money, 10000);
    c.openChestPanel();
    EXPECT_EQ(c.chestNumText->text(), "You have 2 unopened chests");
    EXPECT_FALSE(isShown(c.chestButtons[0]));
    EXPECT_TRUE(isShown(c.chestButtons[1]));
    c.open();
    EXPECT_EQ(store().getInt(keys::chest1), 1);
    EXPECT_EQ(c.chestNumText->text(), "You have 1 unopened chests");
    c.open();  // starts over while running: the earlier prize goes back
    EXPECT_EQ(store().getInt(keys::chest1), 0);
    EXPECT_EQ(c.chestNumText->text(), "");
    EXPECT_EQ(store().getInt(keys::money), 10000 - 2 * c.chestPrice);
    // Counts the prizes in view; a restart that left the earlier one showing would give 2.
    int shown = 0;
    for (auto& it : c.items) shown += isShown(it.gameObject) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // A further opening leaves the count at 0 and does not take it to -1.
    c.open();
    EXPECT_EQ(store().getInt(keys::chest1), 0);
    c.openChestPanel();
    EXPECT_TRUE(isShown(c.chestButtons[0]));
    EXPECT_TRUE(c.pickedItems.empty());
}

TEST_F(ChestTest, AnOwnedPrizeChangesNothing) {
    chestScript& c = chest(0);
    // With a single entry the draw has to return it, owned or not. It is worn, and the opening
    // must not lower its 2 to 1.
    c.items.resize(1);
    c.items[0].legendary = true;
    own(c.items[0].ind, 2);
    store().setInt(keys::money, 10000);
    c.openChestPanel();
    sounds();
    c.open();
    step(int(c.animTime * 60) + 2);
    EXPECT_EQ(store().getInt(keys::itemState(c.items[0].ind)), 2);
    Strings s = sounds();
    EXPECT_EQ(count(s, "chestBop"), 1);
    EXPECT_EQ(count(s, "ChestOpenLegendary"), 1);
    EXPECT_TRUE(isShown(c.tierTexts[1]));
    EXPECT_EQ(store().getInt(keys::money), 10000 - c.chestPrice);
}

TEST_F(ChestTest, ShakeSegmentsEndOnTheirTargets) {
    chestScript& c = chest(0);
    // Each entry is a turn relative to the last, and z shows it with the sign reversed: the sums
    // 10, -10, 0 appear as -10, 10, 0. The 40 degrees take 0.2 seconds at 200 a second, well
    // within animTime.
    c.startShakes = {10, -20, 10};
    c.shakeSpeed = 200;
    c.animTime = 2;
    c.shakeTime = 1.9f;
    c.openTime = 1;
    c.itemShowTime = 0.5f;
    store().setInt(keys::money, 10000);
    c.openChestPanel();
    sounds();
    c.open();
    std::vector<float> ends;
    int ind = 0;
    // The cap of 200 frames ends the loop if the timer should not run down; 2 seconds need about
    // 120.
    for (int f = 0; f < 200 && c.chestTimer > 0; ++f) {
        step();
        // A change of shakeInd marks the frame in which a segment ended, so the angle read now
        // must be its target exactly, without the overshoot of a frame's step.
        if (c.shakeInd != ind) {
            ind = c.shakeInd;
            ends.push_back(c.wholeChest->transform().localEulerAngles().z);
        }
        float z = c.wholeChest->transform().localEulerAngles().z;
        EXPECT_GE(z, -10.f - 1e-3f);
        EXPECT_LE(z, 10.f + 1e-3f);
    }
    EXPECT_EQ(ends, (std::vector<float>{-10, 10, 0}));
    EXPECT_EQ(count(sounds(), "chestBop"), 1);
    EXPECT_EQ(c.openSprite1, c.chestImage1->sprite);
}

TEST_F(ChestTest, AFrameLongerThanTheWholeOpening) {
    chestScript& c = chest(0);
    c.animTime = 0.3f;
    c.shakeTime = 0.25f;
    c.openTime = 0.2f;
    c.itemShowTime = 0.1f;
    c.startShakes = {30, -30};
    c.shakeSpeed = 60;
    store().setInt(keys::money, 10000);
    c.openChestPanel();
    c.open();
    const chestItem& prize = c.items[size_t(c.pickedItems[0])];
    eng::Vec3 prizeAt = chestScript::positionOf(prize.gameObject);
    eng::Vec3 textAt = chestScript::positionOf(c.tierTexts[0]);
    sounds();
    // A third of a second is longer than the whole animTime of 0.3, so the single step passes
    // shake, opening and reveal together and none of them may be skipped.
    dt = 1.f / 3;
    step();
    EXPECT_LE(c.chestTimer, 0.f);
    EXPECT_EQ(c.shakeInd, 0);  // one step of the first segment: 60 * 1/3 = 20 of 30 degrees
    EXPECT_NEAR(c.wholeChest->transform().localEulerAngles().z, -20.f, 1e-3);
    EXPECT_EQ(c.chestImage1->sprite, c.openSprite1);
    EXPECT_EQ(c.chestImage2->sprite, c.openSprite2);
    Strings s = sounds();
    EXPECT_EQ(count(s, "chestBop"), 1);
    EXPECT_EQ(count(s, prize.legendary ? "ChestOpenLegendary" : "ChestOpenNormal"), 1);
    // Prize and text move by the speed times the full length of the frame, even though the opening
    // ended within it.
    eng::Vec3 rise = c.showSpeeds[1] * (1.f / 3);
    EXPECT_NEAR(chestScript::positionOf(prize.gameObject).y, prizeAt.y + rise.y, 1e-2);
    EXPECT_NEAR(chestScript::positionOf(c.tierTexts[0]).y, textAt.y + rise.y, 1e-2);
    EXPECT_TRUE(isShown(c.chestButtons[2]));
    EXPECT_TRUE(isShown(c.tierTexts[prize.legendary ? 1 : 0]));
    // Nothing moves from the next frame on.
    step();
    // The shake stays at 20 of its 30 degrees, because the timer has run out.
    EXPECT_NEAR(c.wholeChest->transform().localEulerAngles().z, -20.f, 1e-3);
}

TEST_F(ChestTest, SeededDrawsRepeat) {
    auto draw = [&] {
        // Booting again matters: prizes owned from the first draw would change the weights of the
        // second. The seed is set after it, so that nothing drawn during start-up can shift the
        // sequence.
        boot();
        store().setInt(keys::money, 10000);
        eng::Random::seed(77);
        chest(1).open();
        std::vector<int> prizes;
        for (int k : chest(1).pickedItems) prizes.push_back(chest(1).items[size_t(k)].ind);
        return prizes;
    };
    std::vector<int> first = draw();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[0], first[2]);
    EXPECT_EQ(draw(), first);
}

}  // namespace
