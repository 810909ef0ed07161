#pragma once
#include <array>

#include "content/art/art_plan.h"
#include "platform/texture.h"

namespace art {

// The pictures of the city view, drawn at start-up at 100 pixels per world unit.
//
// Facades. Every style is one texture of kFacadeWidth x kFacadeHeight pixels. A building
// is stacked from horizontal floor slices of kFloorSlice pixels (the width / 7.2): floor i
// is cut at (kFloorSlice * i) mod (height - textureEnds - kFloorSlice) pixels from the
// bottom, so the slices run 0, 80, ..., 1840 and then wrap to 0 (floors 24, 48, ... show
// the ground floor again, as a lobby floor). The bottom slice is the ground floor (doors
// and shop fronts, repeating every 192 px); every other slice is a regular floor, and
// consecutive slices join into one wall. Windows, pilasters and balconies repeat across
// the width so that a slice cropped to any beam width, centred anywhere, still reads as
// a building. The full width stands for a beam of about 5.6 world units.
//
// Roofs. One texture per style of kFacadeWidth x kRoofHeight pixels, cropped horizontally
// like the top floor. The cornice runs along its bottom rows and belongs right on top of
// the top floor: with a floor step of kFloorSlice x scale pixels, a roof height of
// (kRoofHeight - kFloorSlice) / 2 x scale pixels (30 x scale / 100 world units) seats it
// there. Something stands near the middle of every roof, so any crop of a beam of 3 units
// or more shows more than the parapet.
//
// Floors look lived in: each window cell of each floor is plain, lit or otherwise
// different (curtains, blinds, plants, an air conditioner), chosen from a fixed seed, so
// the pictures are the same on every start.
struct CityArt {
    static constexpr int kStyles = 4;
    static constexpr int kFacadeWidth = 576;
    static constexpr int kFacadeHeight = 2040;
    static constexpr int kFloorSlice = 80;
    static constexpr int kTextureEnds = 40;  // rows at the top that are never sampled
    static constexpr int kRoofHeight = 140;
    static constexpr int kRoofVariants = 3;

    // Style indices. The small house only goes to short runs and the skyscraper to tall
    // ones; the other two fit any height.
    enum Style { kMint = 0, kHouse = 1, kGlass = 2, kBrick = 3 };

    std::array<eng::TexturePtr, kStyles> facades;
    std::array<float, kStyles> textureEnds{};  // kTextureEnds for every style
    // roofs[s] is roofVariants[s][0]; the variants differ only in the rooftop details
    // (water tank, antennas, machinery), never in the cornice.
    std::array<eng::TexturePtr, kStyles> roofs;
    std::array<std::array<eng::TexturePtr, kRoofVariants>, kStyles> roofVariants;

    eng::TexturePtr street;                 // 1024 x 256, tiles in x; buildings stand on row 0
    eng::TexturePtr earth;                  // 1024 x 256, tiles in x and y; goes under the street
    eng::TexturePtr lotPlaceholder;         // 700 x 160, greys only so it can be tinted
    eng::TexturePtr forest;                 // 1024 x 900, tiles in x; opaque along the bottom
    eng::TexturePtr cityLimit;              // 200 x 400, the right-end marker (sign on a post)
    eng::TexturePtr sky;                    // 8 x 512, evening gradient, top row = zenith
    std::array<eng::TexturePtr, 3> clouds;  // about 300 x 140 each
    eng::TexturePtr labelPlate;             // 220 x 80, height label tag; the text is drawn on it
};

// The pictures as placeholders, with the recipes that draw them.
void planCityArt(CityArt& art, ArtPlan& plan);
// Every picture drawn now.
CityArt makeCityArt();

}  // namespace art
