/*
 * Restarts a one-second timer when the beam's block count changes to two, and drives the child
 * objects' scale and fade from it.
 */
#include "effects/double_flash.h"

#include <algorithm>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "run/beam_walk.h"

void DoubleFlash::update() {
    if (beamWalk().blocksNum == 2 && lastBlocks_ != 2) {
        // The increment below adds the same delta back, so the scale is first worked out at age 0.
        age_ = -eng::Time::deltaTime();  // this frame shows its first moment
        SoundMaker::play(Sound::doubleRows);
    }
    lastBlocks_ = beamWalk().blocksNum;
    // Every child of this object is the flash; the object itself stays shown.
    const bool show = age_ < kSeconds;
    if (show) age_ += eng::Time::deltaTime();
    const float t = std::min(age_ / kSeconds, 1.f);
    // Runs from 0.5 up to 1.3 at t = 0.15, then back to 1 at t = 0.3.
    const float scale =
        t < 0.15f ? 0.5f + 0.8f * (t / 0.15f) : (t < 0.3f ? 1.3f - 0.3f * ((t - 0.15f) / 0.15f) : 1.f);
    const float alpha = t < 0.7f ? 1.f : 1.f - (t - 0.7f) / 0.3f;
    for (eng::GameObject* child : gameObject()->children()) {
        // The flag was taken before the timer advanced, so t < 1 hides the children on the very
        // frame time runs out.
        child->setActive(show && t < 1);
        child->transform().setLocalScale({scale, scale, 1});
        if (auto* text = child->getComponent<eng::Text>()) {
            text->fontSize = baseFontSize * scale;
            text->color.a = alpha;
            text->outline.a = alpha;
        }
    }
}
