#pragma once
#include <array>

#include "content/art/art_plan.h"
#include "platform/texture.h"

namespace art {

// The pictures of the run's effects, drawn at start-up at 100 pixels per world unit, straight
// alpha on a transparent background. The effect components tint and scale them as they play.
struct EffectsArt {
    // A chunky safety-yellow arrow pointing down, 96 x 120: the first-move hint's pointer.
    eng::TexturePtr pointer;
    // A bright spark streak, 32 x 10, lying along x (white core, yellow rim).
    eng::TexturePtr spark;
    // A soft round puff of dust, 96 x 96, light and warm; tinted and faded as it spreads.
    eng::TexturePtr dust;
    // The hero's tool belt: a hammer and a spanner hanging from a buckle, 44 x 60, the
    // hanging point at the middle of the top row.
    eng::TexturePtr toolBelt;
    // Stars for the sky at great heights, 512 x 512, tiling: white dots of a few sizes.
    eng::TexturePtr stars;
    // One pip of the continue offer's countdown ring, 40 x 40: a round white dot with a soft
    // rim, tinted by the ring.
    eng::TexturePtr pip;
    // The skyline of the night background: 1024 x 300, tiling in x, dark blue blocks with
    // warm lit windows; its bottom rows are opaque.
    eng::TexturePtr nightCity;
};

// Hands out the placeholders of every picture and how to draw them (see art_plan.h).
void planEffectsArt(EffectsArt& a, ArtPlan& plan);
EffectsArt makeEffectsArt();

}  // namespace art
