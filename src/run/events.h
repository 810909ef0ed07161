#pragma once
#include <vector>

#include "platform/component.h"

// The replay button: reloads the whole scene. The reward panels earned by the run that the
// reload cuts short open in the new scene, as the controller's own reset would open them.
class Events : public eng::Behaviour<Events> {
public:
    void ReplayLevel();

    bool ticks() const override { return true; }
    /// In the scene a replay reloaded: opens the reward panels carried over.
    void start() override;

private:
    // Reward panels to open after the reload; nothing else lives through it.
    static std::vector<int>& carriedRewards();
};
