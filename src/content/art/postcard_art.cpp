#include "content/art/postcard_art.h"

#include "content/art/painter.h"
#include "content/art/palette.h"

namespace art {

using palette::kInk;
using palette::kWhite;

TexturePtr makeShareIcon() {
    TexturePtr tex = makeTexture(160, 160);
    Painter p(*tex);
    // The card, tilted a little, with the sky, a tower and the street on it.
    p.save();
    p.translate(72, 90);
    p.rotate(-0.12f);
    p.roundRect(-58, -40, 116, 80, 8, Color::rgb8(250, 244, 232), kInk, 6);
    p.verticalGradient(-50, -32, 100, 56, Color::rgb8(150, 170, 236), Color::rgb8(246, 198, 168), 4);
    p.roundRect(-20, -22, 22, 46, 3, Color::rgb8(140, 214, 186), kInk, 4);
    p.roundRect(8, -4, 20, 28, 3, Color::rgb8(252, 196, 160), kInk, 4);
    p.fillRect(-50, 20, 100, 5, Color::rgb8(120, 186, 90));
    p.restore();
    // The arrow that sends it off, from the card's corner up and to the right.
    const std::vector<eng::Vec2> shaft = {{96, 70}, {112, 48}, {126, 36}};
    p.polyline(shaft, 22, kInk);
    p.polyline(shaft, 10, kWhite);
    p.polygon({{112, 22}, {146, 20}, {140, 54}}, kWhite, kInk, 5);
    p.outlineSilhouette(6, kInk);
    return tex;
}

}  // namespace art
