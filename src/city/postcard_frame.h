#pragma once
// Where a postcard of the city looks: the city's open lots, its buildings and their labels
// whole, a strip of the ground under the street, and sky above the tallest roof with room
// for the logo and the words laid over the top of the picture.
#include "platform/math.h"
#include "platform/picture.h"

namespace city {

// The postcard is this many pixels wide; its height follows what it shows, from a card on
// its side (4:3) to a tall one (about 1:3.8). Past that a tower is shown smaller: the view
// starts at the city's left end as ever and reaches further right, over the forest or the
// street past the city's end.
constexpr int kPostcardWidth = 1080;
constexpr int kPostcardLeastHeight = 810, kPostcardMostHeight = 4096;
// Pixels of the picture kept for the overlay at the top and for the ground under the street.
constexpr float kPostcardTopBand = 290, kPostcardGround = 110;
// World units: over the tallest roof, and the least sky over the street.
constexpr float kPostcardMargin = 1.5f, kPostcardLeastSky = 16;

// The view of a city whose lots, buildings and labels fill `city` (world units; it is
// shown from side to side), its street top at `streetTop`.
eng::PictureView postcardView(const eng::Bounds& city, float streetTop);

}  // namespace city
