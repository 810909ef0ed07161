/*
 * Follows the shop's items through being locked, owned, worn and taken off, along with the dialogs
 * and rewards that unlock them. A tap or call changes the stored state (0 locked, 1 owned, 2
 * worn), and the tests check that the worn slot in item::currentItems, the hero's sprite, the shop
 * card and the cut sound follow it. Later tests reach the items through whole runs, from startGame
 * to game over and replay. Store and slots are shared by the entries of a scene; tests about
 * restarts set keepStore before boot(), so that the stored values last.
 */
#include <algorithm>

#include "economy/item.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/skins.h"
#include "economy/wallet.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/hero.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

using Strings = std::vector<std::string>;

class ItemsTest : public GameFixture {
protected:
    // The index is the place in the scene's object names, such as "item1_0" for the first hat.
    item& entry(int type, int index) {
        eng::GameObject* o =
            engine->scene().findAny("item" + std::to_string(type) + "_" + std::to_string(index));
        EXPECT_NE(o, nullptr) << type << "_" << index;
        return *o->getComponent<item>();
    }
    // Reads the store and not the item, so the checks see what the next start-up would find.
    int stateOf(int type, int index) {
        return store().getInt(keys::itemState(keys::itemNumber(type, index)));
    }
    Strings sounds() { return takePlayedSounds(); }
    // Worn shows in two places, the sprite on the hero and the object on the shop card; one
    // without the other counts as not worn.
    bool worn(item& it) { return it.realItem->enabled() && it.shopItem->activeSelf(); }
};

TEST_F(ItemsTest, FirstStartUpWearsEachTypesFirstItemAndClosesTheShopQuietly) {
    Strings atStart = sounds();
    // Start-up closes the shop by itself, without the click that a player's tap would make.
    EXPECT_EQ(std::count(atStart.begin(), atStart.end(), "click"), 0);
    EXPECT_TRUE(itemsAndQuests().allSet);
    EXPECT_FALSE(runState().shopPanelShown);
    for (int t = 0; t < item::kTypes; ++t) {
        EXPECT_EQ(stateOf(t, 0), 2) << t;
        EXPECT_EQ(item::currentItems[size_t(t)], &entry(t, 0));
        EXPECT_TRUE(worn(entry(t, 0))) << t;
        EXPECT_FALSE(worn(entry(t, 1))) << t;
    }
    EXPECT_EQ(itemsAndQuests().drillSound, entry(0, 0).drillSound);
    // The hero's item sprites are children of the hero.
    EXPECT_EQ(entry(1, 0).realItem->gameObject()->parent(), &hero());
    // An entry marked unlocked became owned when the shop closed.
    for (int t = 0; t < item::kTypes; ++t)
        for (int i = 0; engine->scene().findAny("item" + std::to_string(t) + "_" + std::to_string(i)); ++i)
            if (entry(t, i).unlocked) {
                // First entries hold 2 after start-up, so this also relies on none of them
                // carrying the unlocked mark.
                EXPECT_EQ(stateOf(t, i), 1);
            }
    EXPECT_GE(fallAndGameOver().rewardItems.size(), 7u);
}

TEST_F(ItemsTest, WearingAnotherDrillSwapsTheSlotAndTheCutSound) {
    item& plain = entry(0, 0);
    item& other = entry(0, 1);
    // The two drills need different sounds, or the checks below could not tell whether a swap took
    // place.
    other.drillSound = entry(0, 3).drillSound;  // the Flame Drill's, unlike the plain one's
    ASSERT_NE(other.drillSound, plain.drillSound);
    other.Unlock();
    EXPECT_EQ(stateOf(0, 1), 1);
    sounds();
    other.itemButton->click();
    EXPECT_EQ(sounds(), Strings{"popUp"});
    EXPECT_EQ(stateOf(0, 1), 2);
    // A type has one worn item at a time: putting on the second drill takes the first from 2 back
    // to 1, still owned.
    EXPECT_EQ(stateOf(0, 0), 1);
    EXPECT_EQ(itemsAndQuests().drillSound, other.drillSound);
    EXPECT_TRUE(worn(other));
    EXPECT_FALSE(worn(plain));
    EXPECT_EQ(item::currentItems[0], &other);
    EXPECT_EQ(other.shopBackground->color, other.selectedBackgroundColor);
    EXPECT_EQ(plain.shopBackground->color, plain.normalBackgroundColor);
    // The worn drill's button does nothing; the old one puts it back.
    EXPECT_EQ(other.itemButton->listenerCount(), 0u);
    plain.itemButton->click();
    EXPECT_EQ(stateOf(0, 0), 2);
    EXPECT_EQ(itemsAndQuests().drillSound, plain.drillSound);

    // The cut plays the worn drill's sound.
    other.itemButton->click();
    // The hint for the first move is skipped before the run starts, so that the cut is not held up
    // by it.
    skipFirstMoveHint();
    press("startGame");
    sounds();
    cut(1.0f);
    // Just the first sound is compared, as a cut may be followed by others.
    EXPECT_EQ(sounds().front(), "FlameHit");
}

TEST_F(ItemsTest, HatRules) {
    // Set before the first boot, so that the restart further down finds the hats as they were
    // left.
    keepStore = true;
    boot();
    item& hardHat = entry(1, 0);
    item& cap = entry(1, 1);
    ASSERT_EQ(stateOf(1, 0), 2);
    sounds();
    // Unlike a drill, a worn hat still answers its button, and the tap takes it off: state 1, with
    // noHat set to 1.
    hardHat.itemButton->click();  // take it off
    EXPECT_EQ(sounds(), Strings{"popUp"});
    EXPECT_EQ(stateOf(1, 0), 1);
    EXPECT_EQ(store().getInt(keys::noHat), 1);
    EXPECT_FALSE(worn(hardHat));

    hardHat.itemButton->click();  // and back on: still recorded in the slot
    EXPECT_EQ(stateOf(1, 0), 2);
    // The slot still points at this hat, so putting it back on is no change of slot and noHat
    // stays 1. A swap to another hat, as with the cap below, sets it to 0.
    EXPECT_EQ(store().getInt(keys::noHat), 1);
    EXPECT_TRUE(worn(hardHat));

    cap.Unlock();
    cap.itemButton->click();
    EXPECT_EQ(stateOf(1, 1), 2);
    EXPECT_EQ(stateOf(1, 0), 1);
    EXPECT_EQ(store().getInt(keys::noHat), 0);

    // No hat at all: the next start-up still closes the shop.
    cap.itemButton->click();
    EXPECT_EQ(store().getInt(keys::noHat), 1);
    boot();
    EXPECT_TRUE(itemsAndQuests().allSet);
    EXPECT_FALSE(runState().shopPanelShown);
    // With noHat at 1 the hat slot may stay empty, and the start-up pass still counts as complete.
    EXPECT_EQ(item::currentItems[1], nullptr);
    EXPECT_EQ(stateOf(1, 0), 1);
    EXPECT_EQ(stateOf(1, 1), 1);
    // Putting a hat on after a restart: the slot is empty, so "noHat" goes back to 0.
    entry(1, 1).itemButton->click();
    EXPECT_EQ(stateOf(1, 1), 2);
    EXPECT_EQ(store().getInt(keys::noHat), 0);
}

TEST_F(ItemsTest, UnlockAndLockTransitions) {
    item& worn0 = entry(2, 0);
    item& locked = entry(2, 2);
    // The steps run in order on the same items, so each "before" is what the step above left
    // behind: the locked item goes 0, 1, 1 and back to 0.
    struct Step {
        item* it;
        void (item::*op)();
        int before, after;
    } steps[] = {
        {&worn0, &item::Unlock, 2, 2},   // a worn item stays worn
        {&locked, &item::Unlock, 0, 1},  // locked becomes owned
        {&locked, &item::Unlock, 1, 1},  // and only once
        {&locked, &item::Lock, 1, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.it->state(), s.before);
        (s.it->*s.op)();
        EXPECT_EQ(s.it->state(), s.after);
    }
    // A locked entry is tinted; an owned one shows its picture.
    locked.setItem();
    EXPECT_EQ(locked.itemImage->color, locked.hiddenColor);
    locked.Unlock();
    // No setItem() is needed here, since Unlock() repaints the card itself.
    EXPECT_EQ(locked.itemImage->color, eng::Color::white());
}

TEST_F(ItemsTest, LockedItemDialogPaysDiamonds) {
    item& it = entry(3, 3);
    it.legendary = true;
    // Quest number 0 leads to the dialog that takes diamonds; a positive one leads to a quest
    // dialog instead.
    it.questNumber = 0;
    ASSERT_EQ(it.state(), 0);
    shop().openShopPanel();
    // A legendary item costs 30, so this is one diamond short.
    store().setInt(keys::diamonds, 29);
    sounds();
    it.itemButton->click();
    EXPECT_EQ(sounds(), Strings{"click"});
    EXPECT_TRUE(isShown(itemsAndQuests().itemDialog));
    // The dialog remembers the entry it was opened for, and that is the one which "Unlock" pays
    // for.
    EXPECT_EQ(itemsAndQuests().lockedItem, &it);
    EXPECT_EQ(itemsAndQuests().itemCost, 30);
    EXPECT_EQ(itemsAndQuests().costText->text(), "30");

    press("Unlock");  // one short: the diamonds panel opens over the dialog
    EXPECT_TRUE(isShown(wallet().diamondsPanel));
    EXPECT_TRUE(isShown(itemsAndQuests().itemDialog));
    EXPECT_EQ(store().getInt(keys::diamonds), 29);
    EXPECT_EQ(it.state(), 0);
    press("closeDiamondsPanel");

    // Exactly the price is enough and leaves 0.
    store().setInt(keys::diamonds, 30);
    sounds();
    press("Unlock");
    // The order counts: the payment is heard before the unlocking.
    EXPECT_EQ(sounds(), (Strings{"money", "ChestOpenLegendary"}));
    EXPECT_EQ(store().getInt(keys::diamonds), 0);
    EXPECT_EQ(it.state(), 1);
    EXPECT_FALSE(isShown(itemsAndQuests().itemDialog));

    // An ordinary item costs 10 and sounds ordinary.
    item& cheap = entry(3, 1);
    cheap.legendary = false;
    cheap.questNumber = 0;
    store().setInt(keys::diamonds, 10);
    cheap.openPopUp();
    EXPECT_EQ(itemsAndQuests().costText->text(), "10");
    sounds();
    // Called directly and not through the button; the result must be the same.
    itemsAndQuests().Unlock();
    EXPECT_EQ(sounds(), (Strings{"money", "ChestOpenNormal"}));
    EXPECT_FALSE(isShown(itemsAndQuests().itemDialog));
}

TEST_F(ItemsTest, QuestItemsShowTheirQuestDialog) {
    item& it = entry(1, 3);
    // Quest numbers count from 1 and the dialogs from 0, so quest 2 shows the dialog at index 1.
    it.questNumber = 2;
    it.legendary = false;
    it.openPopUp();
    EXPECT_FALSE(isShown(itemsAndQuests().itemDialog));
    for (size_t q = 0; q < itemsAndQuests().questDialogs.size(); ++q)
        EXPECT_EQ(isShown(itemsAndQuests().questDialogs[q]), q == 1);
    // The price is filled in although a quest dialog opened and not the one with the price.
    EXPECT_EQ(itemsAndQuests().costText->text(), "10");
    sounds();
    press("closeQuestDialogs");
    EXPECT_EQ(sounds(), Strings{"click"});
    for (auto* q : itemsAndQuests().questDialogs) EXPECT_FALSE(isShown(q));
    // A negative quest number shows nothing (one beyond the dialogs is a misuse: see the
    // misuse tests).
    it.questNumber = -1;
    it.openPopUp();
    for (auto* q : itemsAndQuests().questDialogs) EXPECT_FALSE(isShown(q));
    EXPECT_FALSE(isShown(itemsAndQuests().itemDialog));
}

TEST_F(ItemsTest, RewardGoalsUnlockTheirItemsAndOpenTheirPanels) {
    // Round goals for a run of 260: it passes 50, 100 and 200 and misses 1000. The deaths goal is
    // put out of reach so that it adds nothing to the first two runs.
    fallAndGameOver().rewardGoals = {50, 100, 200, 1000};
    fallAndGameOver().deathsGoal = 1000;
    skipFirstMoveHint();
    std::vector<int> before;
    for (auto* it : fallAndGameOver().rewardItems) before.push_back(it->state());
    // The rewards must start locked, or an unlocking below would prove nothing.
    ASSERT_EQ(before, std::vector<int>(7, 0));
    press("startGame");
    // Sets the count directly in place of making 260 cuts. This comes after startGame, and the
    // fall then ends the run with that count.
    runTower().countNumber = 260;
    walkOff();
    untilGameOver();
    EXPECT_EQ(fallAndGameOver().rewardsList, (std::vector<int>{0, 1, 2}));
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(fallAndGameOver().rewardItems[i]->state(), i < 3 ? 1 : 0) << i;

    sounds();
    continueAndReplay().ReplayLevel();
    Strings s = sounds();
    // One sound for each of the three rewards, although their panels share the screen and just the
    // last, index 2, stays in view.
    EXPECT_EQ(std::count(s.begin(), s.end(), "ChestOpenLegendary"), 3);
    for (size_t i = 0; i < itemsAndQuests().rewardPanels.size(); ++i)
        EXPECT_EQ(isShown(itemsAndQuests().rewardPanels[i]), i == 2) << i;
    press("closeRewardPanel");
    EXPECT_FALSE(isShown(itemsAndQuests().rewardPanels[2]));

    press("startGame");
    runTower().countNumber = 260;
    walkOff();
    untilGameOver();
    // The same count again gives nothing: a goal already rewarded is not listed twice.
    EXPECT_TRUE(fallAndGameOver().rewardsList.empty());

    // The deaths goal unlocks three items at once and opens panel 4.
    fallAndGameOver().deathsGoal = store().getInt(keys::deathsN) + 1;
    continueAndReplay().ReplayLevel();
    press("startGame");
    walkOff();
    untilGameOver();
    // The list holds reward numbers, not items. Number 4 stands for the three items 4 to 6, while
    // number 3, the goal of 1000, is still open.
    EXPECT_EQ(fallAndGameOver().rewardsList, std::vector<int>{4});
    for (size_t i = 4; i < 7; ++i) EXPECT_EQ(fallAndGameOver().rewardItems[i]->state(), 1) << i;
    continueAndReplay().ReplayLevel();
    EXPECT_TRUE(isShown(itemsAndQuests().rewardPanels[4]));
}

TEST_F(ItemsTest, StoredValuesTheGameNeverWritesFallBack) {
    // The odd values are written between two boots, and the second has to find them in the store.
    keepStore = true;
    boot();
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // States run from 0 to 2, so 7 is neither locked, owned nor worn.
    store().setInt(keys::itemState(0), 7);  // the first drill
    store().setInt(keys::equipedSkin, 99);
    store().setInt(keys::shopPanel, -1);
    store().setInt(keys::background, 12);
    // The values are read during start-up, so the log sink has to be in place before this call.
    boot();
    eng::setLogSink(nullptr);
    // The drill slot cannot be filled, so the pass never succeeds: the shop is closed anyway.
    EXPECT_FALSE(runState().shopPanelShown);
    EXPECT_FALSE(itemsAndQuests().allSet);
    EXPECT_EQ(item::currentItems[0], nullptr);
    EXPECT_NE(std::find_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("closes the shop anyway") != std::string::npos; }),
              lines.end());
    item& odd = entry(0, 0);
    EXPECT_EQ(odd.itemButton->listenerCount(), 0u);  // "any other value": nothing to tap
    EXPECT_FALSE(odd.realItem->enabled());
    EXPECT_EQ(skins().skin, 0);
    press("openShopPanel");
    // A stored panel of -1 falls back to the first panel.
    EXPECT_TRUE(isShown(shop().shopPanels[0]));
    press("closeShopPanel");
    press("SwitchBackground");
    // The stored 12 is treated as background 0, so one switch leads to 1 and not to 13.
    EXPECT_EQ(store().getInt(keys::background), 1);
    skipFirstMoveHint();
    press("startGame");
    cut(1.0f);
    // A run still works with the drill slot empty: the cut is counted.
    EXPECT_EQ(runState().countNumber, 1);
}

}  // namespace
