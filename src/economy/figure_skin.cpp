/*
 * Copies the current skin's sprite into the preview image at every update; a skin index outside
 * looks changes nothing.
 */
#include "economy/figure_skin.h"

#include "run/player_manager.h"

void FigureSkin::update() {
    PlayerManager* pm = PlayerManager::instance;
    if (pm && image && pm->skin >= 0 && pm->skin < int(looks.size())) image->sprite = looks[size_t(pm->skin)];
}
