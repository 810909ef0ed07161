#pragma once
// The city as it is saved: buildings made of the floors of finished runs, one per lot.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One floor of a finished run: the beam's width / 0.3 and its centre x.
struct BuildingFloor {
    float size = 0;
    float pos = 0;
    bool operator==(const BuildingFloor&) const = default;
};

// The list of floors as the save file models it: the items, plus the list's modification
// count (one per append) so that a list read from a file is written back unchanged.
struct FloorList {
    std::vector<BuildingFloor> items;
    int32_t version = 0;
    void add(BuildingFloor f) {
        items.push_back(f);
        ++version;
    }
    size_t size() const { return items.size(); }
    bool operator==(const FloorList& o) const { return items == o.items; }
};

struct Building {
    std::shared_ptr<FloorList> blocks;  // shared with the run that made it
    int32_t pos = 0;                    // lot index 0..9, equal to its slot
    int32_t style = 0;                  // facade style index
};

constexpr int kCityLots = 10;
using BuildingPtr = std::shared_ptr<Building>;
using City = std::array<BuildingPtr, kCityLots>;
