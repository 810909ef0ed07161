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
    // Serialises the city now and has it written off the frame (eng::fileWriter): to
    // "<path>.tmp" beside the file, flushed to the disk and renamed over the file, so a
    // crash leaves the old city or the new one, never half of one. A newer save replaces
    // one still waiting. Logs the bare path once saved; on a failure logs why and leaves
    // the old file.
    static void SaveBuildings(const City& buildings);
    // Waits for the saves asked for and reports how they went (quitting calls it).
    static void finishSaving();
    // The saved city (after the saves still under way), or nothing when there is none ("Save file not found in " + path) or
    // when the file cannot be used: it is then moved aside to "<path>.bad" (replacing an
    // older one) and the reason is logged, so the city starts empty without losing it.
    static std::optional<City> LoadBuildings(int styleCount);
    // The data directory followed by "/buildings.fun".
    static std::string path();
};
