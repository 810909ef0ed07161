/*
 * Drives the rewarded ads through a booted game and checks three things: what the ad code logs,
 * what the player is paid, and which ad object each slot holds. The fixture collects log lines
 * under a mutex, and adLines() hands over those gathered since its last call, so tests call it
 * first to drop earlier lines and then compare only their own. Ads are shown through bindings,
 * button presses or direct calls, and watchAd() plays them to the end, or closes them early when
 * given true. Payment is read back from the store.
 */
#include "ads/ads_script.h"

#include <thread>

#include "economy/wallet.h"
#include "run/fall_and_game_over.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

// Captures log lines (the ad handlers' lines come from the network's thread).
class AdsTest : public GameFixture {
protected:
    // The sink goes in before boot(), so the lines logged during start-up are captured too.
    void SetUp() override {
        eng::setLogSink([this](const std::string& l) {
            std::lock_guard<std::mutex> lock(m_);
            lines_.push_back(l);
        });
        boot();
    }
    // The sink holds a pointer to this fixture, so it is taken out before the rest is torn down.
    void TearDown() override {
        eng::setLogSink(nullptr);
        GameFixture::TearDown();
    }
    // Returns the matching lines and clears all of them, matching or not, so each line is seen at
    // most once. The match is case-sensitive: "Initialization complete." and "App State is
    // Background" contain no lower-case "ad", hence their own tests.
    std::vector<std::string> adLines() {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<std::string> out;
        for (auto& l : lines_)
            if (l.find("ad") != std::string::npos || l.find("Initialization") != std::string::npos ||
                l.find("App State") != std::string::npos)
                out.push_back(l);
        lines_.clear();
        return out;
    }
    AdsScript& ads() { return *AdsScript::instance; }
    std::mutex m_;
    std::vector<std::string> lines_;
};

using V = std::vector<std::string>;

TEST_F(AdsTest, StartUpInitialisesOnceAndPreloadsFourSlots) {
    step(5);
    V lines = adLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Initialization complete."), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reward ad loaded."), 4);
    EXPECT_EQ(eng::ads::MobileAds::initializeCalls(), 1);
    EXPECT_TRUE(eng::ads::MobileAds::iOSAppPauseOnBackground());
    EXPECT_EQ(eng::ads::MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment, -1);
    for (auto* slot : {&ads().saveTovikAd, &ads().replaceBuildingAd, &ads().coinsAd, &ads().skinAd}) {
        // Stops the test on an empty slot, before the lines below dereference it.
        ASSERT_TRUE(*slot);
        EXPECT_TRUE((*slot)->IsLoaded());
        EXPECT_EQ((*slot)->adUnitId(), ads().testUnitId);  // the scene asks for test ads
    }
    // Two reloads keep the one manager, its initialisation and its loaded ads.
    AdsScript* before = &ads();
    // Kept to show after the reloads that the slot still holds this same ad, not a newly loaded
    // one.
    auto loaded = ads().coinsAd;
    for (int i = 0; i < 2; ++i) {
        eng::Bindings::invoke("EventsReplayLevel", std::nullopt);
        step(3);
    }
    EXPECT_EQ(AdsScript::instance, before);
    EXPECT_EQ(engine->scene().findAll("AdsScript").size(), 1u);
    EXPECT_EQ(eng::ads::MobileAds::initializeCalls(), 1);
    EXPECT_EQ(ads().coinsAd, loaded);
}

TEST_F(AdsTest, ProductionIdsWithoutTestMode) {
    // The ads loaded at start-up carry the test id, so both slots are requested again after the
    // switch for the new ids to show.
    ads().test = false;
    ads().RequestAndLoadRewardedAdCoins();
    ads().RequestAndLoadRewardedAdSkin();
    EXPECT_EQ(ads().coinsAd->adUnitId(), ads().unitIds.coins);
    EXPECT_EQ(ads().skinAd->adUnitId(), ads().unitIds.skin);
    EXPECT_NE(ads().unitIds.coins, ads().unitIds.skin);
}

TEST_F(AdsTest, EarnedRewardPaysOnceThenTheSlotReloads) {
    step(3);
    int fired = 0;
    ads().OnUserEarnedRewardEvent.subscribe([&] { ++fired; });
    auto first = ads().coinsAd;
    // Drops the start-up lines, since the exact list compared below must begin with the opening of
    // this ad.
    adLines();
    press("openShopPanel");
    // Opened so that the later check that the panel is hidden shows a change.
    wallet().openDiamondsPanel();
    eng::Bindings::invoke("ShowRewardedAdCoins", std::nullopt);
    EXPECT_EQ(store().getInt(keys::diamonds), 30);  // nothing before the ad ends
    watchAd();
    EXPECT_EQ(store().getInt(keys::diamonds), 35);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(isShown(wallet().diamondsPanel));
    EXPECT_NE(ads().coinsAd, first);  // a new ad object after the close
    V lines = adLines();
    V want = {"Reward ad opening.",
              "Reward ad recorded an impression.",
              "Rewarded ad received a paid event. (currency: USD, value: 1200",
              "User earned Reward ad reward: 1",
              "Reward ad closed.",
              "Reward ad loaded."};
    EXPECT_EQ(lines, want);
    // Further frames would expose a reward paid twice: the balance went from 30 to 35 and must
    // stay there.
    step(30);
    EXPECT_EQ(store().getInt(keys::diamonds), 35);
}

TEST_F(AdsTest, ClosingEarlyPaysNothingButReloads) {
    step(3);
    int closed = 0;
    ads().OnAdClosedEvent.subscribe([&] { ++closed; });
    auto first = ads().skinAd;
    eng::Bindings::invoke("ShowRewardedAdSkin", std::nullopt);
    watchAd(true);
    EXPECT_EQ(store().getInt(keys::skinUnlock), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_NE(ads().skinAd, first);
    // The second show uses the ad loaded after the early close; watched to the end, it takes
    // skinUnlock from 0 to 1.
    eng::Bindings::invoke("ShowRewardedAdSkin", std::nullopt);
    watchAd();
    EXPECT_EQ(store().getInt(keys::skinUnlock), 1);
}

TEST_F(AdsTest, ANewEngineStartsTheNetworkAfresh) {
    step(3);
    eng::Bindings::invoke("ShowRewardedAdSkin", std::nullopt);
    step(2);
    ASSERT_TRUE(eng::ads::MobileAds::overlayShown());
    boot();  // a new engine, mid-ad, with nothing reset by hand
    EXPECT_FALSE(eng::ads::MobileAds::overlayShown());
    EXPECT_EQ(eng::ads::MobileAds::initializeCalls(), 1);  // the new scene's own start-up
    // Gives a late callback of the old engine's ad time to arrive before the store is checked.
    step(60);
    EXPECT_EQ(store().getInt(keys::skinUnlock), 0);  // the old ad pays nothing
}

TEST_F(AdsTest, EmptySlotAndTwoShowsBeforeAClose) {
    step(3);
    // Empties the slot by hand, to reach the branch that has no ad object at all.
    ads().replaceBuildingAd.reset();
    adLines();
    ads().ShowRewardedAdReplaceBuilding();
    EXPECT_EQ(adLines(), V{"Rewarded ad is not ready yet."});
    ads().ShowRewardedAdSkin();
    ads().ShowRewardedAdSkin();  // the same ad object is asked twice
    step(2);
    V lines = adLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Reward ad opening."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Reward ad failed to show with error: An ad is already being shown."),
              lines.end());
    // Two shows were asked for but one ad played, so the count is 1, not 2.
    watchAd();
    EXPECT_EQ(store().getInt(keys::skinUnlock), 1);
}

class AdsNoFillTest : public AdsTest {
protected:
    // The settings are filled in before AdsTest::SetUp() because that call boots the game, which
    // loads the ads. A noFillRate of 1 makes all four start-up loads fail, and the zero delays
    // bring the failures within the first few steps.
    void SetUp() override {
        eng::ads::NetworkSettings n;
        n.initDelay = 0;
        n.loadDelay = 0;
        n.noFillRate = 1;
        adNetwork = n;
        AdsTest::SetUp();
    }
};

TEST_F(AdsNoFillTest, AFailedLoadIsNotRetried) {
    step(5);
    V lines = adLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reward ad failed to load."), 4);
    auto slot = ads().saveTovikAd;
    step(60);
    // The failed ad object stays in its slot, which is why the show below reports an ad that is
    // not loaded instead of one that is not ready yet.
    EXPECT_EQ(ads().saveTovikAd, slot);
    EXPECT_EQ(adLines(), V{});  // no second attempt
    ads().ShowRewardedAdSaveTovik();
    step(2);
    lines = adLines();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Reward ad failed to show with error: The ad is not loaded.");
    EXPECT_FALSE(eng::ads::MobileAds::overlayShown());
}

TEST_F(AdsTest, ContinueAdSavesTheFallingHeroOnlyWhenWatched) {
    skipFirstMoveHint();
    press("startGame");
    cut(1.0f);
    walkOff();
    step(5);
    ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
    press("ShowRewardedAdSaveTovik");
    watchAd(true);  // closed early: he keeps falling
    EXPECT_FALSE(runState().saved);
    // Either state passes, as the fall may have moved on by the time watchAd() returns.
    EXPECT_TRUE(runState().isFalling || runState().built);
}

TEST_F(AdsTest, AFullScreenAdPausesTheGameUnderIt) {
    skipFirstMoveHint();
    press("startGame");
    for (int i = 0; i < 6; ++i) cutPerfect();
    walkOff();
    step(2);
    ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
    press("ShowRewardedAdSaveTovik");
    step(2);
    ASSERT_TRUE(eng::ads::MobileAds::overlayShown());
    // Sampled once the overlay is up, then compared exactly: a single frame of falling or counting
    // down would change the values.
    float y = runState().hero.y, counter = fallAndGameOver().fallCounter;
    step(20);  // the world stands still while the ad plays
    EXPECT_EQ(runState().hero.y, y);
    EXPECT_EQ(fallAndGameOver().fallCounter, counter);
    // Watched to the end this time, so the hero is saved, unlike after an early close.
    watchAd();
    EXPECT_TRUE(runState().saved);
    EXPECT_TRUE(runState().ready);
}

TEST_F(AdsTest, AppStateChangesAreLogged) {
    step(3);
    adLines();
    // Losing and regaining focus are sent in separate frames, and the two lines must come in that
    // order.
    eng::RawInput lost;
    lost.focusLost = true;
    frame(lost);
    eng::RawInput back;
    back.focusGained = true;
    frame(back);
    step();
    // The extra parentheses keep the macro from splitting the braced list at its comma; a list of
    // one needs none.
    EXPECT_EQ(adLines(), (V{"App State is Background", "App State is Foreground"}));
}

}  // namespace
