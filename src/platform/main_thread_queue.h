#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Actions posted from any thread, run on the main thread at the start of the next frame.
// One for the process, not engine state: any thread may post to it at any time, even
// while the program exits, so it must never go away with an engine.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();
    void post(std::function<void()> action);  // an empty action is a misuse (expect.h)
    // Runs every action posted before the call; actions posted while draining wait a frame.
    void drain();
    // Drops every action not yet run (an engine that goes leaves nothing for the next).
    void discard();
    size_t pending();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace eng
