#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/sprite.h"

namespace eng {

// Plays named states of sprite frames on the SpriteRenderer of its object (one without it
// is a misuse, expect.h, once it has frames to show).
// Switched off (enabled = false) it freezes on the current frame.
class Animator : public Behaviour<Animator> {
public:
    struct State {
        std::vector<SpritePtr> frames;
        float fps = 8;
        bool loop = true;
    };
    void addState(const std::string& name, State s) { states_[name] = std::move(s); }
    // Plays a state from its first frame; a name never added is a misuse (expect.h).
    void play(const std::string& name);
    const std::string& current() const { return current_; }
    int frameIndex() const { return frame_; }
    bool hasState(const std::string& name) const { return states_.count(name) > 0; }

    bool ticks() const override { return true; }
    void update() override;

private:
    void apply();
    std::map<std::string, State> states_;
    std::string current_;
    float time_ = 0;
    int frame_ = 0;
};

}  // namespace eng
