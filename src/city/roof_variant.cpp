/*
 * On start, gives the sprite the first variant listed for its texture that has the same size.
 */
#include "city/roof_variant.h"

#include <memory>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

void RoofVariant::start() {
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!sr || !sr->sprite()) return;
    for (const auto& [from, to] : swaps)
        if (sr->sprite()->texture.get() == from && to && to->width == from->width &&
            to->height == from->height) {
            // The sprite is shared by pointer, so a copy takes the new texture.
            auto sp = std::make_shared<eng::Sprite>(*sr->sprite());
            sp->texture = to;
            sr->setSprite(sp);
            return;
        }
}
