#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::ads {

// The game's own rewarded-ad network, shaped like a mobile advertising SDK: initialise,
// request configuration, app-state notifications, ad requests with a keyword, rewarded ad
// objects that load and show and raise eight events, and run-on-main-thread. Events are
// delivered on a worker thread, as a real SDK's may be; the shown ad is a full-screen
// overlay with a countdown and a close control.
//
// The network joins the engine's frame through its own frame hook (frame_hook.h): focus
// changes become app-state events, a shown ad holds the game still, and the network's
// clock (load delays, the overlay's countdown, event delivery) runs with each frame. A new
// engine starts it afresh. Its state serves the whole process, as a device's SDK would: the
// worker thread's late callbacks may still reach it while the program exits.

struct AdRequest {
    std::string keyword;
};
struct RequestConfiguration {
    static constexpr int kUnspecified = -1, kFalse = 0, kTrue = 1;
    int tagForChildDirectedTreatment = kUnspecified;
};
struct AdError {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};
struct InitializationStatus {
    bool ready = true;
};
enum class AppState { Background, Foreground };
const char* appStateName(AppState s);

// How the network behaves; tests force every path with these.
struct NetworkSettings {
    double loadDelay = 0.8;   // seconds from a load request to its answer
    double noFillRate = 0.0;  // share of loads that fail (0..1)
    bool failToShow = false;  // every show fails
    double adSeconds = 5.0;   // length of an ad; watching it to the end earns the reward
    std::string rewardType = "reward";
    double rewardAmount = 1.0;
    std::string currencyCode = "USD";
    int64_t paidValue = 1200;  // micros
    double initDelay = 0.3;
};

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& adUnitId() const;
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

    // The eight events (called on the network's worker thread).
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void()> OnAdDidRecordImpression;
    std::function<void(const AdValue&)> OnPaidEvent;

    struct State;

private:
    std::shared_ptr<State> state_;
};

class MobileAds {
public:
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static void SetRequestConfiguration(const RequestConfiguration& config);
    static RequestConfiguration GetRequestConfiguration();
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
    // Subscribe to background/foreground changes.
    static void OnAppStateChanged(std::function<void(AppState)> listener);

    // Platform side.
    static void setSettings(const NetworkSettings& s);
    static NetworkSettings settings();
    // The ad overlay, for scripted play: whether one is shown, and its controls.
    static bool overlayShown();
    static void closeOverlay();  // the close control
    static int initializeCalls();
};

// Runs an action on the main thread in the next frame.
class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace eng::ads
