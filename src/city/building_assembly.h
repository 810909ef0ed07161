#pragma once
// The rules that turn floor records into sprite pieces; PlayerManager::BuildABuilding
// applies them.
#include "platform/math.h"

namespace city {

// Height of the floors' centre line of the ground floor, before any drop.
constexpr float kBuildingBaseY = -4.139179f;
// Lot k stands 9 * k + 10 world units right of the city root.
constexpr float kLotSpacing = 9.f;
constexpr float kFirstLotX = 10.f;
inline float lotOffset(int lot) { return kLotSpacing * float(lot) + kFirstLotX; }
// Where the highest-top marker waits while no lot top is above it.
constexpr float kTopParkX = 1050.f;
constexpr float kTopParkY = -5.f;

// The rectangle of a texture W pixels wide that shows a floor of width value `size`
// (beam width / 0.3) centred at `pos`: world x 0 maps to the texture's middle, and about
// 5.6 world units of beam span the whole width.
eng::Rect facadeCrop(int textureWidth, float size, float pos, float y, float height);
// Height in pixels of one floor slice of a facade W pixels wide.
float floorSliceHeight(int textureWidth);
// Bottom row of the slice of floor i: the slices climb the texture and wrap around
// before its top `textureEnd` rows.
float floorSliceY(int textureWidth, int textureHeight, float textureEnd, int floorIndex);
// Draws the style of a run's building: uniform over the styles, but style 1 only for runs
// of at most 30 floors and style 2 only for runs of at least 30.
int drawBuildingStyle(int styleCount, int countNumber);

}  // namespace city
