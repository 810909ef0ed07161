#pragma once
// The rewarded ads of the game (continue, replace a building, diamonds, the ad skin).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_network.h"
#include "platform/component.h"

// A notification without arguments that scene parts may subscribe to.
class AdNotification {
public:
    void subscribe(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void raise() const {
        auto copy = listeners_;
        for (auto& f : copy) f();
    }
    size_t size() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

// The four rewarded ad slots: loads them at start, shows them on request, pays out an
// earned reward and preloads the next ad when one closes. Lives for the whole app.
class AdsScript : public eng::Behaviour<AdsScript> {
public:
    static AdsScript* instance;

    // Settings (from the ads settings file) and the scene's test switch.
    struct UnitIds {
        std::string saveTovik, replaceBuilding, coins, skin;
    } unitIds;
    std::string testUnitId;
    std::string keyword;
    bool test = false;

    std::shared_ptr<eng::ads::RewardedAd> saveTovikAd, replaceBuildingAd, coinsAd, skinAd;

    AdNotification OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
        OnUserEarnedRewardEvent, OnAdClosedEvent;

    bool ticks() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    eng::ads::AdRequest CreateAdRequest() const;
    void RequestAndLoadRewardedAdSaveTovik();
    void RequestAndLoadRewardedAdReplaceBuilding();
    void RequestAndLoadRewardedAdCoins();
    void RequestAndLoadRewardedAdSkin();
    void ShowRewardedAdSaveTovik();
    void ShowRewardedAdReplaceBuilding();
    void ShowRewardedAdCoins();
    void ShowRewardedAdSkin();
    void HandleInitCompleteAction(const eng::ads::InitializationStatus& status);
    void OnAppStateChanged(eng::ads::AppState state);

private:
    using Slot = std::shared_ptr<eng::ads::RewardedAd> AdsScript::*;
    void load(Slot slot, const std::string& productionId, void (AdsScript::*payout)());
    void show(Slot slot);
    void paySaveTovik();
    void payReplaceBuilding();
    void payCoins();
    void paySkin();
    // Runs an action on the main thread next frame, if this object still exists then.
    void onMainThread(std::function<void(AdsScript&)> action);
    std::shared_ptr<AdsScript*> self_;
};

// Shortest general form of a reward amount ("1", "2.5").
std::string formatRewardAmount(double amount);
