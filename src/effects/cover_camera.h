#pragma once
// Backdrops that cover the camera's view whatever its shape and size: a sky stretched over
// it, and rows of tiles (skylines, ground, earth) that reach past both sides of it.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

// Keeps a sprite filling the camera's view (sky backdrops); tints it deeper as the
// camera climbs: from `low` to `high`, or along `stops` when there are any.
class CoverCamera : public eng::Behaviour<CoverCamera> {
public:
    struct Stop {
        float y;          // camera height
        eng::Color tint;  // the tint there; between stops it blends
    };
    eng::Color low = eng::Color::white(), high = eng::Color::white();
    float highAt = 400;       // camera height where the tint reaches `high`
    std::vector<Stop> stops;  // rising heights; the first and last hold below and above
    /// The tint at camera height y.
    eng::Color tintAt(float y) const;
    bool ticks() const override { return true; }
    void update() override;
};

// Keeps a row of like tiles, its children, side by side at their own height, reaching one
// tile past each side of the camera's view: a skyline or a strip of ground that never shows
// an end, on any screen and through the fall's zoom-out. Tile k stands at originX + k *
// spacing, fixed in the world; tiles are cloned from the first as the view widens, and
// those it does not need are hidden.
class CoverRow : public eng::Behaviour<CoverRow> {
public:
    float spacing = 10;       // world units from one tile's x to the next's (scene)
    float originX = 0;        // x of tile 0 (scene)
    bool skipOrigin = false;  // tile 0 is another object's (the ground that carries the collider) (scene)
    bool ticks() const override { return true; }
    void update() override;
    /// The first and last tile that a view from minX to maxX needs.
    void tilesFor(float minX, float maxX, int& first, int& last) const;

private:
    int first_ = 1, last_ = 0;  // the tiles placed last (none yet)
};
