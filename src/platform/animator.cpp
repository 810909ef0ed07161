/*
 * Play selects a named state and shows its first frame; update turns the time since then into a
 * frame index, and apply puts that frame on the object's SpriteRenderer.
 */
#include "platform/animator.h"

#include <cmath>

#include "platform/expect.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace eng {

void Animator::play(const std::string& name) {
    if (!TOVIK_EXPECT(states_.count(name),
                      "the animator on " + quotedPath(gameObject()) + " has no state \"" + name + "\""))
        return;
    current_ = name;
    time_ = 0;
    frame_ = 0;
    // Shows the first frame at once instead of leaving the old state's picture up until the next
    // update.
    apply();
}

void Animator::update() {
    auto it = states_.find(current_);
    if (it == states_.end() || it->second.frames.empty()) return;
    const State& s = it->second;
    time_ += Time::deltaTime();
    int n = int(s.frames.size());
    int f = int(std::floor(time_ * s.fps));
    // A loop wraps and other states hold their last frame: with 4 frames at 8 fps, 0.75 s gives 6,
    // so frame 2 or 3.
    frame_ = s.loop ? f % n : (f < n ? f : n - 1);
    apply();
}

void Animator::apply() {
    auto it = states_.find(current_);
    if (it == states_.end() || it->second.frames.empty()) return;
    auto* sr = gameObject()->getComponent<SpriteRenderer>();
    if (!TOVIK_EXPECT(
            sr, "the animator on " + quotedPath(gameObject()) + " has no SpriteRenderer to show its frames"))
        return;
    const SpritePtr& want = it->second.frames[size_t(frame_) % it->second.frames.size()];
    if (sr->sprite() != want) sr->setSprite(want);
}

}  // namespace eng
