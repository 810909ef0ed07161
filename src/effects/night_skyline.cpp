/*
 * Compares the night backdrop's active state with the last one seen, and switches the skyline and
 * recolours the day's pieces only when it changes.
 */
#include "effects/night_skyline.h"

#include <functional>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

void NightSkyline::update() {
    const int night = nightSky && nightSky->activeSelf() ? 1 : 0;
    // The remembered state starts at -1, so the first update applies day or night.
    if (night == was_) return;
    was_ = night;
    if (skyline) skyline->setActive(night == 1);
    // The day's silhouettes go deep blue under the night sky.
    const eng::Color tint = night ? eng::Color{0.32f, 0.36f, 0.62f, 1} : eng::Color::white();
    for (eng::GameObject* set : daySilhouettes)
        if (set)
            for (eng::GameObject* piece : set->children())
                if (auto* sr = piece->getComponent<eng::SpriteRenderer>()) sr->color = tint;
}
