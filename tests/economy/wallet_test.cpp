/*
 * Drives the wallet through its own calls and through button presses, then compares three results:
 * the balance in the store, the text on screen and the sounds played. Tests start from the
 * first-run grant of 500 money and 30 diamonds, so expected totals count from there. Where sounds
 * are checked, the list is emptied first, so that only the step under test is heard.
 */
#include "economy/wallet.h"

#include <climits>

#include "city/city_view.h"
#include "economy/shop.h"
#include "run/fall_and_game_over.h"
#include "run/run_phase.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

using Strings = std::vector<std::string>;

class WalletTest : public GameFixture {
protected:
    Strings sounds() { return takePlayedSounds(); }
    // at(0) throws on an empty list, so the test that clears the lists reads only the store.
    std::string moneyText() { return wallet().moneyTexts.at(0)->text(); }
    std::string diamondText() { return wallet().diamondTexts.at(0)->text(); }
};

TEST_F(WalletTest, FirstRunGrantAndLaterStartUps) {
    EXPECT_EQ(store().getInt(keys::money), 500);
    EXPECT_EQ(store().getInt(keys::diamonds), 30);
    for (auto* t : wallet().moneyTexts) EXPECT_EQ(t->text(), "500");
    for (auto* t : wallet().diamondTexts) EXPECT_EQ(t->text(), "30");

    // A later start-up keeps the balances, even at 0.
    keepStore = true;
    boot();
    store().setInt(keys::money, 0);
    store().setInt(keys::diamonds, 0);
    // This start-up finds stored zeros. A grant that went by a zero balance instead of a missing
    // one would pay out 500 and 30 again and fail here.
    boot();
    EXPECT_EQ(store().getInt(keys::money), 0);
    EXPECT_EQ(moneyText(), "0");
    EXPECT_EQ(diamondText(), "0");
}

TEST_F(WalletTest, ChangesRewriteTheTextsAndOnlyDiamondsSound) {
    sounds();
    wallet().changeMoney(0);
    EXPECT_EQ(moneyText(), "500");
    EXPECT_EQ(sounds(), Strings{});
    wallet().changeDiamonds(0);
    EXPECT_EQ(diamondText(), "30");
    EXPECT_EQ(sounds(), Strings{"money"});
    wallet().changeDiamonds(-30);
    EXPECT_EQ(store().getInt(keys::diamonds), 0);
    EXPECT_EQ(diamondText(), "0");
    EXPECT_EQ(sounds(), Strings{"money"});  // spending sounds too
    wallet().changeMoney(-505);
    EXPECT_EQ(moneyText(), "-5");
    EXPECT_EQ(Wallet::WriteAmount(INT_MIN), "-2147483648");
}

TEST_F(WalletTest, BalancesWrapAt32Bits) {
    // Written straight to the store, so changeMoney must work from the stored value. INT_MAX + 1
    // has to come out as INT_MIN, which plain int addition does not guarantee in C++.
    store().setInt(keys::money, INT_MAX);
    wallet().changeMoney(1);
    EXPECT_EQ(store().getInt(keys::money), INT_MIN);
    store().setInt(keys::diamonds, INT_MIN);
    wallet().changeDiamonds(-1);
    EXPECT_EQ(store().getInt(keys::diamonds), INT_MAX);
}

TEST_F(WalletTest, EmptyTextListsStillPersist) {
    wallet().moneyTexts.clear();
    wallet().diamondTexts.clear();
    wallet().changeMoney(7);
    wallet().changeDiamonds(3);
    EXPECT_EQ(store().getInt(keys::money), 507);
    EXPECT_EQ(store().getInt(keys::diamonds), 33);
}

TEST_F(WalletTest, AddCoinsAndAddDiamondsOrder) {
    sounds();
    wallet().addCoins();
    EXPECT_EQ(store().getInt(keys::money), 1000);
    EXPECT_EQ(sounds(), Strings{"money"});
    // Shown by hand, since hiding the panel is part of what addDiamonds does. The sounds give the
    // order: "money" for the payment, then "click".
    setShown(wallet().diamondsPanel, true);
    wallet().addDiamonds();
    EXPECT_EQ(store().getInt(keys::diamonds), 35);
    EXPECT_FALSE(isShown(wallet().diamondsPanel));
    EXPECT_EQ(sounds(), (Strings{"money", "click"}));
}

TEST_F(WalletTest, DiamondsPanelOpensOnlyOutsideARun) {
    struct Case {
        bool started, city, shop, gameOver, opens;
    } cases[] = {
        {false, false, false, false, true}, {true, false, false, false, false},
        {true, true, false, false, true},   {true, false, true, false, true},
        {true, false, false, true, true},
    };
    for (const auto& c : cases) {
        // Hidden again for each case, or a panel left open by the case before would pass for a
        // fresh opening. During a run, any one of the city, shop or game-over panels is enough to
        // allow it.
        setShown(wallet().diamondsPanel, false);
        runPhase().started = c.started;
        setShown(cityView().cityPanel, c.city);
        setShown(shop().shopPanel, c.shop);
        setShown(fallAndGameOver().gameOverPanel, c.gameOver);
        sounds();
        wallet().openDiamondsPanel();
        EXPECT_EQ(isShown(wallet().diamondsPanel), c.opens) << c.started << c.city << c.shop << c.gameOver;
        EXPECT_EQ(sounds(), c.opens ? Strings{"click"} : Strings{});
    }
}

TEST_F(WalletTest, DiamondsPanelAdPaysFiveAndCloses) {
    press("openShopPanel");
    press("openDiamondsPanel");
    ASSERT_TRUE(isShown(wallet().diamondsPanel));
    sounds();
    press("ShowRewardedAdCoins");
    watchAd();
    EXPECT_EQ(store().getInt(keys::diamonds), 35);
    EXPECT_EQ(diamondText(), "35");
    EXPECT_FALSE(isShown(wallet().diamondsPanel));
    EXPECT_EQ(sounds(), (Strings{"money", "click"}));
    // The payout already closed the panel, so it is opened again to try its close button.
    press("openDiamondsPanel");
    press("closeDiamondsPanel");
    EXPECT_FALSE(isShown(wallet().diamondsPanel));
}

}  // namespace
