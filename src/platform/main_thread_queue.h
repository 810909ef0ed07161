#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Actions posted from any thread, run on the main thread at the start of the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();
    void post(std::function<void()> action);
    // Runs every action posted before the call; actions posted while draining wait a frame.
    void drain();
    size_t pending();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace eng
