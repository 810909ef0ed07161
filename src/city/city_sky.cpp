/*
 * Each update compares the city panel's visibility with the sky, clouds and run meter, switching
 * only what differs.
 */
#include "city/city_sky.h"

#include "city/city_view.h"
#include "platform/sprite_renderer.h"

void CitySky::update() {
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    const bool open = cityView().cityPanelShown();
    if (sr && sr->enabled() != open) sr->setEnabled(open);
    if (clouds && clouds->activeSelf() != open) clouds->setActive(open);
    if (runMeter && open && runMeter->activeSelf()) {
        runMeter->setActive(false);
        // Marks the meter as hidden here, so closing the view leaves one that was already off
        // alone.
        hidMeter_ = true;
    } else if (runMeter && !open && hidMeter_) {
        runMeter->setActive(true);
        hidMeter_ = false;
    }
    if (open) CoverCamera::update();
}
