/*
 * Checks a queue that takes actions from any thread and runs them, in the order posted, on the
 * thread that calls drain. Posting only stores an action; drain does the work. The last test posts
 * from a worker while the main thread keeps draining, as a frame loop would.
 */
#include "platform/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

TEST(MainThreadQueueTest, DrainRunsActionsInPostOrder) {
    MainThreadQueue q;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) q.post([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(q.pending(), 5u);
    EXPECT_TRUE(ran.empty());  // nothing runs before the drain
    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(q.pending(), 0u);
    q.drain();
    EXPECT_EQ(ran.size(), 5u);
}

// A drain runs only what was queued when it began, so an action that posts another cannot keep the
// same drain going.
TEST(MainThreadQueueTest, ActionPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue q;
    std::vector<std::string> ran;
    q.post([&] {
        ran.push_back("first");
        q.post([&] { ran.push_back("posted by first"); });
    });
    q.post([&] { ran.push_back("second"); });
    q.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(q.pending(), 1u);
    q.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST(MainThreadQueueTest, ActionsFromAWorkerRunOnTheDrainingThreadInOrder) {
    MainThreadQueue q;
    constexpr int kActions = 5000;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran;  // touched only by the draining thread
    std::atomic<int> offMain{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kActions; ++i)
            q.post([&, i] {
                if (std::this_thread::get_id() != main) ++offMain;
                ran.push_back(i);
            });
        done = true;
    });
    while (!done) q.drain();  // frames while the worker is still posting
    worker.join();
    // The worker sets done after its last post, so the loop can end with actions still queued;
    // this drain, after the join, collects them.
    q.drain();

    std::vector<int> expected(kActions);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(offMain, 0);
}

}  // namespace
}  // namespace eng
