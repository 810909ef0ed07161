// The rewarded ads: loading, showing, paying out on the main thread, and loading the next.
#include "ads/ads_script.h"

#include <cstdio>

#include "city/lots.h"
#include "economy/prices.h"
#include "economy/skins.h"
#include "economy/wallet.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run/continue_and_replay.h"
#include "run/hero.h"

using eng::ads::MobileAdsEventExecutor;

AdsScript* AdsScript::instance = nullptr;

// The %.15g format keeps 15 significant digits and drops trailing zeros, so 0.1 prints as 0.1 and
// not with the binary rounding behind it. The longest result is about 22 characters, well within
// the buffer.
std::string formatRewardAmount(double amount) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", amount);
    return buf;
}

// The queued action holds a weak pointer to self_, not to the object itself. self_ is a small
// shared cell containing this, and onDestroy resets it, so an action still in the queue by then
// finds the lock empty and is dropped.
void AdsScript::onMainThread(std::function<void(AdsScript&)> action) {
    std::weak_ptr<AdsScript*> weak = self_;
    MobileAdsEventExecutor::ExecuteInUpdate([weak, action] {
        if (auto self = weak.lock()) action(**self);
    });
}

void AdsScript::awake() {
    // The cell has to exist before start() runs: start and onMainThread copy weak pointers from
    // self_, and copies of an empty one would never lock, so the callbacks would do nothing.
    self_ = std::make_shared<AdsScript*>(this);
    gameObject()->setDontDestroyOnLoad(true);
    instance = this;
    eng::Application::targetFrameRate = 60;
}

void AdsScript::onDestroy() {
    // Dropping the cell first cuts off the queued actions before the ad slots they may reload are
    // emptied.
    self_.reset();
    saveTovikAd.reset();
    replaceBuildingAd.reset();
    coinsAd.reset();
    skinAd.reset();
    // A later AdsScript may have put itself here in its own awake, and its pointer must survive
    // the end of this one.
    if (instance == this) instance = nullptr;
}

void AdsScript::start() {
    eng::ads::MobileAds::SetiOSAppPauseOnBackground(true);
    eng::ads::RequestConfiguration config;
    config.tagForChildDirectedTreatment = eng::ads::RequestConfiguration::kUnspecified;
    // The request configuration is set before Initialize and before the first ad request, so that
    // it is in place for all four loads below.
    eng::ads::MobileAds::SetRequestConfiguration(config);
    std::weak_ptr<AdsScript*> weak = self_;
    eng::ads::MobileAds::Initialize([weak](const eng::ads::InitializationStatus& s) {
        if (auto self = weak.lock()) (*self)->HandleInitCompleteAction(s);
    });
    eng::ads::MobileAds::OnAppStateChanged([weak](eng::ads::AppState s) {
        if (auto self = weak.lock()) (*self)->OnAppStateChanged(s);
    });
    // The first loads do not wait for the initialization callback, which only writes a log line.
    RequestAndLoadRewardedAdSaveTovik();
    RequestAndLoadRewardedAdReplaceBuilding();
    RequestAndLoadRewardedAdCoins();
    RequestAndLoadRewardedAdSkin();
}

eng::ads::AdRequest AdsScript::CreateAdRequest() const { return eng::ads::AdRequest{keyword}; }

void AdsScript::HandleInitCompleteAction(const eng::ads::InitializationStatus&) {
    eng::logLine("Initialization complete.");
}

void AdsScript::OnAppStateChanged(eng::ads::AppState state) {
    eng::logLine(std::string("App State is ") + eng::ads::appStateName(state));
}

// The handlers run on the network's thread: they log there and hand everything that
// touches the game to the main thread.
void AdsScript::load(Slot slot, const std::string& productionId, void (AdsScript::*payout)()) {
    // The choice between test and production unit is made on each load. The reload after a close
    // therefore passes productionId on, not the unit chosen here, and follows the current value of
    // test.
    const std::string& unit = test ? testUnitId : productionId;
    auto ad = std::make_shared<eng::ads::RewardedAd>(unit);
    (this->*slot) = ad;
    // The handlers are stored in the ad itself, so they capture this and never the shared pointer;
    // an ad holding a pointer to itself would never be freed.
    eng::ads::RewardedAd& rewarded = *ad;
    rewarded.OnAdLoaded = [this] {
        eng::logLine("Reward ad loaded.");
        onMainThread([](AdsScript& me) { me.OnAdLoadedEvent.raise(); });
    };
    rewarded.OnAdFailedToLoad = [this](const eng::ads::AdError&) {
        eng::logLine("Reward ad failed to load.");
        onMainThread([](AdsScript& me) { me.OnAdFailedToLoadEvent.raise(); });
    };
    rewarded.OnAdOpening = [this] {
        eng::logLine("Reward ad opening.");
        onMainThread([](AdsScript& me) { me.OnAdOpeningEvent.raise(); });
    };
    rewarded.OnAdFailedToShow = [this](const eng::ads::AdError& e) {
        eng::logLine("Reward ad failed to show with error: " + e.message);
        onMainThread([](AdsScript& me) { me.OnAdFailedToShowEvent.raise(); });
    };
    // The slot, the id and the payout are copied into the handler because it runs long after
    // load() has returned, when the productionId reference may no longer be valid.
    rewarded.OnAdClosed = [this, slot, productionId, payout] {
        eng::logLine("Reward ad closed.");
        onMainThread([slot, productionId, payout](AdsScript& me) {
            me.OnAdClosedEvent.raise();
            // Subscribers hear of the close first, while the slot still holds the closed ad;
            // load() then puts a new ad in its place.
            me.load(slot, productionId, payout);
        });
    };
    // Payment hangs on this event and not on the close, so an ad closed without a reward pays
    // nothing. Subscribers are told before the payout runs.
    rewarded.OnUserEarnedReward = [this, payout](const eng::ads::Reward& r) {
        eng::logLine("User earned Reward ad reward: " + formatRewardAmount(r.amount));
        onMainThread([payout](AdsScript& me) {
            me.OnUserEarnedRewardEvent.raise();
            (me.*payout)();
        });
    };
    rewarded.OnAdDidRecordImpression = [] { eng::logLine("Reward ad recorded an impression."); };
    rewarded.OnPaidEvent = [](const eng::ads::AdValue& v) {
        eng::logLine(std::string("Rewarded ad received a paid event.") + " (currency: " + v.currencyCode +
                     ", value: " + std::to_string(v.value));
    };
    // Loading starts only once all handlers are set, so that no event of this ad can come before
    // its handler.
    rewarded.LoadAd(CreateAdRequest());
}

void AdsScript::show(Slot slot) {
    if (auto& ad = this->*slot) {
        ad->Show();
        return;
    }
    eng::logLine("Rewarded ad is not ready yet.");
}

// Here the slot, the unit id and the payout are tied together. load() carries the three along
// through every reload, so a wrong pairing would last as long as the app.
void AdsScript::RequestAndLoadRewardedAdSaveTovik() {
    load(&AdsScript::saveTovikAd, unitIds.saveTovik, &AdsScript::paySaveTovik);
}
void AdsScript::RequestAndLoadRewardedAdReplaceBuilding() {
    load(&AdsScript::replaceBuildingAd, unitIds.replaceBuilding, &AdsScript::payReplaceBuilding);
}
void AdsScript::RequestAndLoadRewardedAdCoins() {
    load(&AdsScript::coinsAd, unitIds.coins, &AdsScript::payCoins);
}
void AdsScript::RequestAndLoadRewardedAdSkin() {
    load(&AdsScript::skinAd, unitIds.skin, &AdsScript::paySkin);
}

void AdsScript::ShowRewardedAdSaveTovik() { show(&AdsScript::saveTovikAd); }
void AdsScript::ShowRewardedAdReplaceBuilding() { show(&AdsScript::replaceBuildingAd); }
void AdsScript::ShowRewardedAdCoins() { show(&AdsScript::coinsAd); }
void AdsScript::ShowRewardedAdSkin() { show(&AdsScript::skinAd); }

void AdsScript::paySaveTovik() {
    if (controllerPresent()) continueAndReplay().saveTovik();
}
void AdsScript::payReplaceBuilding() {
    if (controllerPresent()) lots().RemoveBuilding(false);
}
void AdsScript::payCoins() {
    // The check is made when the reward is paid, not when the ad was shown, because this object
    // outlives the scene; without a controller the reward is dropped.
    if (!controllerPresent()) return;
    wallet().changeDiamonds(kAdDiamonds);
    wallet().closeDiamondsPanel();
}
void AdsScript::paySkin() {
    if (controllerPresent()) skins().skinReward();
}
