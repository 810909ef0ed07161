/*
 * Simulates rewarded ads with one queue of timed events on a process-wide Network. Loads, shows,
 * closes and focus changes put events in the queue; each tick advances the clock, takes out the
 * due ones in order and has the worker run them while the ticking thread waits. Events hold an
 * ad's shared State instead of the ad itself, so an ad can be dropped while its events are still
 * queued. A starting engine empties the queue and rewinds the clock.
 */
#include "platform/ad_network.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/frame_hook.h"
#include "platform/game_object.h"
#include "platform/main_thread_queue.h"
#include "platform/scene.h"
#include "platform/ui.h"

#ifndef __EMSCRIPTEN__
// Without this, as in browser builds, batches run inline on the calling thread.
#define TOVIK_AD_WORKER 1
#endif

namespace eng::ads {

const char* appStateName(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }

// Shared by the ad and its queued events, so it can outlive the ad; a null owner tells a late
// event that there is no one left to call.
struct RewardedAd::State {
    std::string unitId;
    RewardedAd* owner = nullptr;  // cleared when the ad object is dropped
    bool loaded = false;
    bool loading = false;
};

namespace {

using Event = std::function<void()>;

// Delivers batches of events on one worker thread; the main thread waits for each batch,
// so delivery is asynchronous to the handlers but deterministic for the frame.
class Worker {
public:
    ~Worker() {
#ifdef TOVIK_AD_WORKER
        {
            // quit_ changes under the lock so that the worker cannot test it, miss the change and
            // then sleep through the notification.
            std::lock_guard<std::mutex> lock(m_);
            quit_ = true;
        }
        cv_.notify_all();
        // The thread starts with the first non-empty batch, so there may be none to join.
        if (thread_.joinable()) thread_.join();
#endif
    }
    // Hands over one batch and returns once its last event has run. Since the caller waits, a
    // single batch slot is enough and two batches never overlap.
    void deliver(std::vector<Event> batch) {
        if (batch.empty()) return;
#ifdef TOVIK_AD_WORKER
        std::unique_lock<std::mutex> lock(m_);
        // The new thread blocks on m_ until the wait below releases it, by which time the batch is
        // in place.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        batch_ = std::move(batch);
        pending_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return !pending_; });
#else
        for (auto& e : batch) e();
#endif
    }

private:
#ifdef TOVIK_AD_WORKER
    void run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return pending_ || quit_; });
            if (quit_) return;
            std::vector<Event> batch = std::move(batch_);
            lock.unlock();
            // Handlers run with the lock released, but pending_ stays true until the last one
            // returns, which is what keeps deliver waiting.
            for (auto& e : batch) e();
            lock.lock();
            pending_ = false;
            cv_.notify_all();
        }
    }
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Event> batch_;
    bool pending_ = false;
    bool quit_ = false;
#endif
};

// An event due at a time on the network's own clock; order records when it was queued and breaks
// ties.
struct Timed {
    double at;
    uint64_t order;
    Event event;
};

// The network's part in every engine's life and frame.
class NetworkHook : public FrameHook {
public:
    void engineStarted() override;
    void engineStopping() override;
    void appStateChanged(bool foreground) override;
    bool holdsGame() const override;
    void tick(float dt) override;
};

// No lock guards this state. Handlers on the worker may load, show or queue more, because the
// ticking thread is blocked in deliver meanwhile; touching it from a further thread would break
// that.
struct Network {
    NetworkSettings settings;
    double now = 0;
    uint64_t order = 0;
    std::vector<Timed> timed;
    std::vector<std::function<void(AppState)>> stateListeners;
    RequestConfiguration config;
    bool pauseOnBackground = false;
    int initializeCalls = 0;
    std::mt19937_64 rng{20261223};
    // The ad on screen.
    std::shared_ptr<RewardedAd::State> showing;
    double remaining = 0;
    GameObject* overlay = nullptr;
    Text* countdown = nullptr;
    NetworkHook hook;

    // A negative delay counts as zero. Even a zero delay doesn't call the event here: it waits for
    // a clock advance to collect it.
    void at(double delay, Event e) { timed.push_back({now + std::max(0.0, delay), order++, std::move(e)}); }
};

Network& net() {
    // Never destroyed: it outlives late worker callbacks at exit. Made on first use, when
    // it joins the engines' frames.
    static Network* n = [] {
        auto* made = new Network();
        addFrameHook(&made->hook);
        return made;
    }();
    return *n;
}
Worker& worker() {
    // One delivery thread for the process, as a device's SDK has; joined at exit.
    static Worker w;
    return w;
}

// Calls one of the ad's handlers, if the ad object still exists.
template <class F>
Event call(const std::shared_ptr<RewardedAd::State>& st, F pick) {
    // The owner is looked up at delivery, not when queued, so dropping the ad in between silences
    // the event.
    return [st, pick] {
        if (RewardedAd* ad = st->owner) pick(*ad);
    };
}

// Hides the overlay without destroying it, so that buildOverlay can switch the same objects on
// again for the next ad.
void hideOverlay() {
    Network& n = net();
    if (n.overlay && !n.overlay->destroyed()) n.overlay->setActive(false);
}

void buildOverlay() {
    Network& n = net();
    Scene* scene = Scene::current();
    // With no scene there is nothing to draw on, yet the ad still counts as showing and its time
    // still runs.
    if (!scene) return;
    if (n.overlay && !n.overlay->destroyed()) {
        n.overlay->setActive(true);
        return;
    }
    GameObject* root = scene->create("adOverlay");
    // Keeps the overlay through scene loads, so an ad under way is not cut off by one.
    root->setDontDestroyOnLoad(true);
    root->addComponent<Canvas>()->sortingOrder = 1000;
    root->addComponent<RectTransform>();
    auto place = [&](GameObject* parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
        GameObject* o = scene->create(name, parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    };
    GameObject* back = place(root, "adBackdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->addComponent<Image>()->color = Color::rgb8(18, 22, 38);
    GameObject* card = place(root, "adCard", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 900});
    card->addComponent<Image>()->color = Color::rgb8(250, 186, 60);
    GameObject* inner = place(card, "adCardInner", {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    inner->addComponent<Image>()->color = Color::rgb8(255, 236, 190);
    auto text = [&](GameObject* parent, const std::string& name, const std::string& s, float size, Vec2 pos,
                    Color c) {
        GameObject* o = place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {820, size * 1.6f});
        auto* t = o->addComponent<Text>();
        t->setText(s);
        t->fontSize = size;
        t->color = c;
        return t;
    };
    text(inner, "adTitle", "Sponsored", 64, {0, 330}, Color::rgb8(120, 70, 30));
    text(inner, "adHeadline", "Build higher!", 110, {0, 120}, Color::rgb8(58, 40, 32));
    text(inner, "adBody", "Steel beams, fresh from the mill", 50, {0, -40}, Color::rgb8(90, 60, 40));
    n.countdown = text(root, "adCountdown", "", 60, {0, -560}, Color::white());
    GameObject* close = place(root, "adClose", {1, 1}, {1, 1}, {-130, -130}, {150, 150});
    close->addComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    auto* b = close->addComponent<Button>();
    b->addListener([] { MobileAds::closeOverlay(); });
    GameObject* x = place(close, "adCloseLabel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* xt = x->addComponent<Text>();
    xt->setText("X");
    xt->fontSize = 90;
    n.overlay = root;
    if (scene->building()) return;
    scene->finishBuild();
}

void updateCountdown() {
    Network& n = net();
    // The countdown text is a descendant of the overlay, so its pointer must not be used once the
    // overlay is destroyed.
    if (!n.countdown || (n.overlay && n.overlay->destroyed())) return;
    // Rounds up, so the last second reads 1 and not 0: 4.2 s left gives int(5.199), shown as 5.
    int secs = int(n.remaining + 0.999);
    n.countdown->setText(secs > 0 ? "Reward in " + std::to_string(secs) + " s" : "Reward earned!");
}

}  // namespace

RewardedAd::RewardedAd(std::string adUnitId) : state_(std::make_shared<State>()) {
    state_->unitId = std::move(adUnitId);
    state_->owner = this;
}

// Clearing the owner first silences events still queued. If this ad is on screen the overlay goes
// too, with no OnAdClosed.
RewardedAd::~RewardedAd() {
    state_->owner = nullptr;
    Network& n = net();
    if (n.showing == state_) {
        n.showing.reset();
        hideOverlay();
    }
}

const std::string& RewardedAd::adUnitId() const { return state_->unitId; }
bool RewardedAd::IsLoaded() const { return state_->loaded; }

void RewardedAd::LoadAd(const AdRequest&) {
    Network& n = net();
    auto st = state_;
    st->loading = true;
    // The outcome is drawn at the request, not at the answer. The draw lies in [0, 1), so a rate
    // of 0 always fills and a rate of 1 never does.
    bool fill = std::uniform_real_distribution<double>(0, 1)(n.rng) >= n.settings.noFillRate;
    n.at(n.settings.loadDelay, [st, fill] {
        st->loading = false;
        // The flags change before the handler runs, so IsLoaded called inside it already gives the
        // new answer.
        st->loaded = fill;
        if (RewardedAd* ad = st->owner) {
            if (fill) {
                if (ad->OnAdLoaded) ad->OnAdLoaded();
            } else if (ad->OnAdFailedToLoad) {
                ad->OnAdFailedToLoad({"No fill."});
            }
        }
    });
}

// Starts the ad or queues a refusal. Either way the handlers are called later from the queue, not
// from inside this call.
void RewardedAd::Show() {
    Network& n = net();
    auto st = state_;
    std::string why;
    if (n.settings.failToShow)
        why = "Internal error.";
    else if (n.showing)
        why = "An ad is already being shown.";
    else if (!st->loaded)
        why = st->loading ? "The ad has not finished loading." : "The ad is not loaded.";
    if (!why.empty()) {
        n.at(0, call(st, [why](RewardedAd& ad) {
                 if (ad.OnAdFailedToShow) ad.OnAdFailedToShow({why});
             }));
        return;
    }
    // A load pays for one show: the ad must be loaded again before it can be shown again.
    st->loaded = false;
    n.showing = st;
    n.remaining = n.settings.adSeconds;
    buildOverlay();
    updateCountdown();
    // Copied now, so settings changed before delivery don't alter this ad's payment.
    AdValue paid{n.settings.currencyCode, n.settings.paidValue};
    // These three share one due time; their queue order delivers opening, then impression, then
    // payment.
    n.at(0, call(st, [](RewardedAd& ad) {
             if (ad.OnAdOpening) ad.OnAdOpening();
         }));
    n.at(0, call(st, [](RewardedAd& ad) {
             if (ad.OnAdDidRecordImpression) ad.OnAdDidRecordImpression();
         }));
    n.at(0, call(st, [paid](RewardedAd& ad) {
             if (ad.OnPaidEvent) ad.OnPaidEvent(paid);
         }));
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Network& n = net();
    ++n.initializeCalls;
    n.at(n.settings.initDelay, [onComplete] {
        if (onComplete) onComplete(InitializationStatus{});
    });
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& c) { net().config = c; }
RequestConfiguration MobileAds::GetRequestConfiguration() { return net().config; }
void MobileAds::SetiOSAppPauseOnBackground(bool p) { net().pauseOnBackground = p; }
bool MobileAds::iOSAppPauseOnBackground() { return net().pauseOnBackground; }
// Listeners add up and have no way to unsubscribe; they are dropped when the next engine starts.
void MobileAds::OnAppStateChanged(std::function<void(AppState)> l) {
    net().stateListeners.push_back(std::move(l));
}
void MobileAds::setSettings(const NetworkSettings& s) { net().settings = s; }
NetworkSettings MobileAds::settings() { return net().settings; }
int MobileAds::initializeCalls() { return net().initializeCalls; }

// Tells whether an ad is in progress, not whether overlay objects exist; holdsGame relies on it.
bool MobileAds::overlayShown() { return net().showing != nullptr; }

// Serves both the close button and the end of the countdown. Closing early earns nothing, because
// the reward is queued by advanceClock when the time runs out. With no ad showing it does nothing.
void MobileAds::closeOverlay() {
    Network& n = net();
    if (!n.showing) return;
    auto st = n.showing;
    n.showing.reset();
    hideOverlay();
    n.at(0, call(st, [](RewardedAd& ad) {
             if (ad.OnAdClosed) ad.OnAdClosed();
         }));
}

namespace {

// The window lost or regained focus.
void notifyAppState(AppState s) {
    Network& n = net();
    // Each listener is copied into its own event, so the queue doesn't depend on the list staying
    // unchanged.
    for (auto& l : n.stateListeners) n.at(0, [l, s] { l(s); });
}

// Advances the network's clock on the main thread; due events are delivered on the worker
// thread before this returns. The overlay's countdown runs here too.
void advanceClock(double dt) {
    Network& n = net();
    n.now += dt;
    if (n.showing) {
        n.remaining -= dt;
        updateCountdown();
        if (n.remaining <= 0) {
            // Watched to the end: the reward, then the ad closes.
            auto st = n.showing;
            Reward r{n.settings.rewardType, n.settings.rewardAmount};
            // Must be queued before closeOverlay queues OnAdClosed: both are due now, so order
            // alone puts the reward first. Both go out in this same tick.
            n.at(0, call(st, [r](RewardedAd& ad) {
                     if (ad.OnUserEarnedReward) ad.OnUserEarnedReward(r);
                 }));
            MobileAds::closeOverlay();
        }
    }
    if (n.timed.empty()) return;
    // Due time comes first: a load queued at 0 with a 0.8 s delay runs after an event queued at
    // 0.5 with none.
    std::stable_sort(n.timed.begin(), n.timed.end(), [](const Timed& a, const Timed& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    std::vector<Event> due;
    // The small tolerance keeps rounding in the summed frame times from holding an event back a
    // frame.
    size_t k = 0;
    while (k < n.timed.size() && n.timed[k].at <= n.now + 1e-9) due.push_back(std::move(n.timed[k++].event));
    // Due events leave the queue before any handler runs, so handlers can add to it; what they add
    // waits for the next tick.
    n.timed.erase(n.timed.begin(), n.timed.begin() + long(k));
    worker().deliver(std::move(due));
}

// Drops every pending event and ad: a new engine starts with a fresh network (its
// settings stay as they were set).
void resetNetwork() {
    Network& n = net();
    // Has to go along with the clock's return to 0, or old events would wait for times counted on
    // the previous clock.
    n.timed.clear();
    n.showing.reset();
    n.stateListeners.clear();
    n.initializeCalls = 0;
    n.now = 0;
    n.config = {};
    n.pauseOnBackground = false;
    // The same seed gives each engine the same sequence of load outcomes for the same requests and
    // settings.
    n.rng.seed(20261223);
    if (n.overlay && !n.overlay->destroyed()) n.overlay->setActive(false);
    n.overlay = nullptr;
    n.countdown = nullptr;
}

// The scene holding the overlay is being torn down.
void sceneGone() {
    Network& n = net();
    // Forgets the pointers without touching the objects, which go with their scene. Clearing
    // showing also stops the ad from holding the game.
    n.overlay = nullptr;
    n.countdown = nullptr;
    n.showing.reset();
}

void NetworkHook::engineStarted() { resetNetwork(); }
void NetworkHook::engineStopping() { sceneGone(); }
void NetworkHook::appStateChanged(bool foreground) {
    notifyAppState(foreground ? AppState::Foreground : AppState::Background);
}
// A full-screen ad pauses the game under it, as the app is paused while a phone shows one.
bool NetworkHook::holdsGame() const { return MobileAds::overlayShown(); }
void NetworkHook::tick(float dt) { advanceClock(dt); }

}  // namespace

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    MainThreadQueue::instance().post(std::move(action));
}

}  // namespace eng::ads
