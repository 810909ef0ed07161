#pragma once
// The city's save file, buildings.fun in the data directory: written whole on every
// placement, read once at start-up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "saved/building.h"
#include "saved/nrbf_reader.h"
#include "saved/nrbf_writer.h"

struct SaveSystem {
    // Writes the city to "<path>.tmp" beside the file, flushes it to the disk and renames
    // it over the file, so a crash leaves the old city or the new one, never half of one.
    // Logs the bare path once saved; on a failure logs why and leaves the old file.
    static void SaveBuildings(const City& buildings);
    // The saved city, or nothing when there is none ("Save file not found in " + path) or
    // when the file cannot be used: it is then moved aside to "<path>.bad" (replacing an
    // older one) and the reason is logged, so the city starts empty without losing it.
    static std::optional<City> LoadBuildings(int styleCount);
    // The data directory followed by "/buildings.fun".
    static std::string path();
};
