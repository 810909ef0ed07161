/*
 * Fits the city's width to the picture first, derives the height from that scale, and rescales if
 * the height would pass its limit.
 */
#include "city/postcard_frame.h"

#include <algorithm>
#include <cmath>

namespace city {

eng::PictureView postcardView(const eng::Bounds& city, float streetTop) {
    const float left = city.minX;
    float right = city.maxX;
    const float top = std::max(city.maxY, streetTop + kPostcardLeastSky) + kPostcardMargin;
    const float rise = top - streetTop;  // world units from the street to the sky kept
    float perUnit = float(kPostcardWidth) / std::max(right - left, 1.f);  // pixels per world unit
    float height = rise * perUnit + kPostcardTopBand + kPostcardGround;
    // Height now sets the scale: a rise of 100 gives 3696 / 100 = 36.96 pixels per unit, so the
    // width spans about 29.2 units.
    if (height > float(kPostcardMostHeight)) {
        perUnit = (float(kPostcardMostHeight) - kPostcardTopBand - kPostcardGround) / rise;
        height = float(kPostcardMostHeight);
        right = left + float(kPostcardWidth) / perUnit;
    }
    // Height added by the minimum becomes sky, since the bottom edge stays tied to the street.
    height = std::max(std::round(height), float(kPostcardLeastHeight));
    const float bottom = streetTop - kPostcardGround / perUnit;
    const float worldHeight = height / perUnit;
    eng::PictureView v;
    v.width = kPostcardWidth;
    v.height = int(height);
    v.orthographicSize = worldHeight / 2;
    v.centre = {(left + right) / 2, bottom + worldHeight / 2};
    return v;
}

}  // namespace city
