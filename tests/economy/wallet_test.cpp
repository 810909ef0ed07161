/*
 * Checks the coin and diamond balances in three places at once: the stored value, the counter
 * texts and the sounds played. Changes go through the player object, which has to store the new
 * amount and rewrite the texts together. The later tests cover the diamonds panel: when it may
 * open, and how a payment, direct or from a rewarded ad, closes it. The expected sums build on the
 * first-run grant of 500 coins and 30 diamonds.
 */
#include <climits>

#include "audio/sound_maker.h"
#include "saved/keys.h"
#include "support/game_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class WalletTest : public GameFixture {
protected:
    Strings sounds() { return SoundMaker::instance->takePlayed(); }
    // Reads just the first counter; the start-up test is the one that loops over the whole list.
    std::string moneyText() { return pm().moneyTexts.at(0)->text(); }
    std::string diamondText() { return pm().diamondTexts.at(0)->text(); }
};

TEST_F(WalletTest, FirstRunGrantAndLaterStartUps) {
    EXPECT_EQ(store().getInt(keys::money), 500);
    EXPECT_EQ(store().getInt(keys::diamonds), 30);
    for (auto* t : pm().moneyTexts) EXPECT_EQ(t->text(), "500");
    for (auto* t : pm().diamondTexts) EXPECT_EQ(t->text(), "30");

    // A later start-up keeps the balances, even at 0.
    keepStore = true;
    boot();
    store().setInt(keys::money, 0);
    store().setInt(keys::diamonds, 0);
    // A stored 0 has to count as a balance and not as a missing one, or this start would grant 500
    // and 30 again.
    boot();
    EXPECT_EQ(store().getInt(keys::money), 0);
    EXPECT_EQ(moneyText(), "0");
    EXPECT_EQ(diamondText(), "0");
}

TEST_F(WalletTest, ChangesRewriteTheTextsAndOnlyDiamondsSound) {
    sounds();
    pm().changeMoney(0);
    EXPECT_EQ(moneyText(), "500");
    EXPECT_EQ(sounds(), Strings{});
    // Even a change of 0 sounds for diamonds, while the coin change above stays silent.
    pm().changeDiamonds(0);
    EXPECT_EQ(diamondText(), "30");
    EXPECT_EQ(sounds(), Strings{"money"});
    pm().changeDiamonds(-30);
    EXPECT_EQ(store().getInt(keys::diamonds), 0);
    EXPECT_EQ(diamondText(), "0");
    EXPECT_EQ(sounds(), Strings{"money"});  // spending sounds too
    // 500 - 505 = -5: the balance is not held at zero, and the text carries the sign.
    pm().changeMoney(-505);
    EXPECT_EQ(moneyText(), "-5");
    // INT_MIN has no positive counterpart in an int, so writing it by negating the number first
    // would overflow.
    EXPECT_EQ(PlayerManager::WriteAmount(INT_MIN), "-2147483648");
}

// One step past either end comes out at the other. Plain signed overflow is undefined in C++, so
// the addition must not rely on it.
TEST_F(WalletTest, BalancesWrapAt32Bits) {
    store().setInt(keys::money, INT_MAX);
    pm().changeMoney(1);
    EXPECT_EQ(store().getInt(keys::money), INT_MIN);
    store().setInt(keys::diamonds, INT_MIN);
    pm().changeDiamonds(-1);
    EXPECT_EQ(store().getInt(keys::diamonds), INT_MAX);
}

// With no counters to write to, the balances must still be stored: 500 + 7 and 30 + 3.
TEST_F(WalletTest, EmptyTextListsStillPersist) {
    pm().moneyTexts.clear();
    pm().diamondTexts.clear();
    pm().changeMoney(7);
    pm().changeDiamonds(3);
    EXPECT_EQ(store().getInt(keys::money), 507);
    EXPECT_EQ(store().getInt(keys::diamonds), 33);
}

TEST_F(WalletTest, AddCoinsAndAddDiamondsOrder) {
    sounds();
    pm().addCoins();
    EXPECT_EQ(store().getInt(keys::money), 1000);
    EXPECT_EQ(sounds(), Strings{"money"});
    // Shown by hand first, so that the check below can see addDiamonds() hide it.
    setShown(pm().diamondsPanel, true);
    pm().addDiamonds();
    EXPECT_EQ(store().getInt(keys::diamonds), 35);
    EXPECT_FALSE(isShown(pm().diamondsPanel));
    EXPECT_EQ(sounds(), (Strings{"money", "click"}));
}

TEST_F(WalletTest, DiamondsPanelOpensOnlyOutsideARun) {
    struct Case {
        // During a run, any one of the city, shop or game-over panels being shown is enough to let
        // the diamonds panel open.
        bool started, city, shop, gameOver, opens;
    } cases[] = {
        {false, false, false, false, true}, {true, false, false, false, false},
        {true, true, false, false, true},   {true, false, true, false, true},
        {true, false, false, true, true},
    };
    for (const auto& c : cases) {
        // An earlier case may have left the panel open, which would hide a refusal in this one.
        setShown(pm().diamondsPanel, false);
        pm().started = c.started;
        setShown(pm().cityPanel, c.city);
        setShown(pm().shopPanel, c.shop);
        setShown(pm().gameOverPanel, c.gameOver);
        sounds();
        pm().openDiamondsPanel();
        EXPECT_EQ(isShown(pm().diamondsPanel), c.opens) << c.started << c.city << c.shop << c.gameOver;
        // A refused opening must also be silent.
        EXPECT_EQ(sounds(), c.opens ? Strings{"click"} : Strings{});
    }
}

TEST_F(WalletTest, DiamondsPanelAdPaysFiveAndCloses) {
    press("openShopPanel");
    press("openDiamondsPanel");
    ASSERT_TRUE(isShown(pm().diamondsPanel));
    sounds();
    press("ShowRewardedAdCoins");
    watchAd();
    EXPECT_EQ(store().getInt(keys::diamonds), 35);
    EXPECT_EQ(diamondText(), "35");
    EXPECT_FALSE(isShown(pm().diamondsPanel));
    // Both sounds belong to the reward: pressing the ad button adds no click of its own, unlike
    // the ad button of a skin.
    EXPECT_EQ(sounds(), (Strings{"money", "click"}));
    // The panel must open again after the reward has closed it.
    press("openDiamondsPanel");
    press("closeDiamondsPanel");
    EXPECT_FALSE(isShown(pm().diamondsPanel));
}

}  // namespace
