/*
 * Moves the logo relative to the anchored position that start records: a timed drop first, then an
 * endless sine float, both measured from the last enabling.
 */
#include "effects/logo_drop.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"

void LogoDrop::start() {
    if (auto* rt = gameObject()->getComponent<eng::RectTransform>()) {
        home_ = rt->anchoredPosition;
        haveHome_ = true;
    }
}

void LogoDrop::onEnable() { age_ = 0; }

void LogoDrop::update() {
    auto* rt = gameObject()->getComponent<eng::RectTransform>();
    // Without the recorded home the logo would be placed relative to the origin.
    if (!rt || !haveHome_) return;
    age_ += eng::Time::deltaTime();
    float lift = 0;
    if (age_ < kDropSeconds) {
        // A fall with two shrinking bounces (an eased bounce curve).
        const float t = age_ / kDropSeconds;
        // With a height of 520 the hops rise about 62 and 21 pixels; the curve ends at 0, where
        // the float also begins, so nothing jumps.
        const float b = t < 0.55f ? 1 - (t / 0.55f) * (t / 0.55f)
                                  : (t < 0.8f ? 0.12f * std::sin((t - 0.55f) / 0.25f * 3.14159f)
                                              : 0.04f * std::sin((t - 0.8f) / 0.2f * 3.14159f));
        lift = dropHeight * b;
    } else {
        lift = 8 * std::sin((age_ - kDropSeconds) * 1.8f);
    }
    rt->anchoredPosition = {home_.x, home_.y + lift};
}
