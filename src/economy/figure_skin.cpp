/*
 * Shows the current skin's look each frame; an index without a look changes nothing.
 */
#include "economy/figure_skin.h"

#include "economy/skins.h"

void FigureSkin::update() {
    if (image && skins().skin >= 0 && skins().skin < int(looks.size()))
        image->sprite = looks[size_t(skins().skin)];
}
