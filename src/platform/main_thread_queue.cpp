#include "platform/main_thread_queue.h"

#include <utility>

#include "platform/expect.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    // Never destroyed, so a worker that posts while the program exits finds it alive.
    static MainThreadQueue* q = new MainThreadQueue;
    return *q;
}

void MainThreadQueue::post(std::function<void()> action) {
    if (!TOVIK_EXPECT(action, "an empty action")) return;
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.push_back(std::move(action));
}

void MainThreadQueue::drain() {
    // Take this frame's batch and run it without the lock, so the actions may post again
    // (those run next frame) and workers never wait on a running action.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(actions_);
    }
    if (batch.empty()) return;
    for (auto& action : batch) action();
    // Hand the emptied vector back so its capacity is reused instead of reallocated.
    batch.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    if (actions_.empty()) actions_.swap(batch);
}

void MainThreadQueue::discard() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(actions_);
    }
    // The actions are destroyed here, outside the lock, as drain() runs them.
}

size_t MainThreadQueue::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return actions_.size();
}

}  // namespace eng
