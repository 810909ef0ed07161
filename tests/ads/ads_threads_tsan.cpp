// Built and run under ThreadSanitizer (scripts/test --sanitize): the ad network delivers its
// events on a worker thread while the game's state changes only on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "ads/ads_script.h"
#include "platform/ad_network.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/player_manager.h"
#include "saved/keys.h"

namespace {

TEST(AdsThreads, PayoutsRunOnTheMainThread) {
    eng::setLogToStderr(false);
    std::mutex m;
    std::vector<std::thread::id> logThreads;
    eng::setLogSink([&](const std::string&) {
        std::lock_guard<std::mutex> lock(m);
        logThreads.push_back(std::this_thread::get_id());
    });
    eng::ads::NetworkSettings ns;
    ns.loadDelay = 0.05;
    ns.adSeconds = 0.2;
    eng::ads::MobileAds::setSettings(ns);

    eng::Engine engine;
    eng::setStore(std::make_shared<eng::MemoryStore>());
    int skinRewards = 0;
    std::thread::id rewardThread;
    engine.scene().setBuilder([&](eng::Scene& s) {
        // The controller alone, for the skin payout.
        s.create("hero")->addComponent<PlayerManager>();
        auto* ads = s.create("AdsScript")->addComponent<AdsScript>();
        ads->unitIds = {"a", "b", "c", "d"};
        ads->keyword = "k";
        ads->OnUserEarnedRewardEvent.subscribe([&] {
            ++skinRewards;
            rewardThread = std::this_thread::get_id();
        });
    });
    // The controller's start-up needs a whole scene; this test only needs its instance.
    engine.scene().load();
    PlayerManager::instance->setEnabled(false);
    for (int i = 0; i < 10; ++i) engine.frame(1.f / 60, {});
    ASSERT_NE(AdsScript::instance, nullptr);
    for (int round = 0; round < 3; ++round) {
        AdsScript::instance->ShowRewardedAdSkin();
        for (int i = 0; i < 40; ++i) engine.frame(1.f / 60, {});
    }
    EXPECT_EQ(skinRewards, 3);
    EXPECT_EQ(rewardThread, std::this_thread::get_id());
    EXPECT_EQ(eng::store().getInt(keys::skinUnlock), 3);
    {
        std::lock_guard<std::mutex> lock(m);
        bool fromWorker = false;
        for (auto id : logThreads) fromWorker |= id != std::this_thread::get_id();
        EXPECT_TRUE(fromWorker) << "the network delivers its events on its own thread";
    }
    eng::setLogSink(nullptr);
}

}  // namespace
