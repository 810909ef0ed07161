#pragma once
#include "content/art/run_art.h"
#include "platform/texture.h"

namespace art {

// The pictures the web page shows around the game, drawn from the run's own art: the app
// icon of the installed game and the backdrop beside the canvas. Both are opaque.

// The icon, `size` pixels square: Tovik on a short tower of girders over the building site,
// the far city and the day sky. It is composed at kIconDrawSize, the run art's own scale
// (one art pixel a pixel), and scaled by area to other sizes.
inline constexpr int kIconDrawSize = 512;
eng::TexturePtr drawAppIcon(const RunArt& run, int size);

// The backdrop, width x height pixels: the far city at night, dimmed so the game in front
// of it stays the brightest thing on the screen. The silhouettes tile sideways, so any
// width works; the bottom edge is the city's ground line.
eng::TexturePtr drawPageBackdrop(const RunArt& run, int width, int height);

// `src` scaled to w x h by averaging the source pixels each output pixel covers (alpha-
// weighted, so transparent pixels bring no colour in).
eng::TexturePtr scaledByArea(const eng::Texture& src, int w, int h);

}  // namespace art
