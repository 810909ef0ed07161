/*
 * Start gathers the graphics under the listed objects with the alpha each had then; update moves
 * one shared opacity towards its target and writes it, times that alpha, into their colours.
 */
#include "effects/run_fade.h"

#include <algorithm>
#include <functional>

#include "platform/game_object.h"
#include "platform/time.h"
#include "run/run_phase.h"

void RunFade::start() {
    std::function<void(eng::GameObject*)> collect = [&](eng::GameObject* o) {
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<eng::Graphic*>(c.get())) parts_.push_back({g, g->color.a});
        for (eng::GameObject* child : o->children()) collect(child);
    };
    for (eng::GameObject* o : faded)
        if (o) collect(o);
}

void RunFade::update() {
    RunPhase& run = runPhase();
    // A run is under way from the start button until the game is over.
    const bool running = (run.started || run.ready || run.isFalling) && !run.built;
    const float want = running ? runOpacity : 1.f;
    // Scaling by the distance between 1 and runOpacity keeps the fade kSeconds long: at 0.3, a
    // 0.035 s frame moves 0.07, a tenth of 0.7.
    const float step = eng::Time::deltaTime() / kSeconds * (1 - runOpacity);
    opacity_ = want < opacity_ ? std::max(want, opacity_ - step) : std::min(want, opacity_ + step);
    for (Part& p : parts_) p.graphic->color.a = p.alpha * opacity_;
}
