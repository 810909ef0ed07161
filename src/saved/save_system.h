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
    // one still waiting. Logs the bare path once saved; on a failure logs why, leaves the
    // old file and tells the player once a session ("Your city could not be saved: the disk
    // is full"); the next save that works writes the whole city. While saving is off it
    // writes nothing. A city the file cannot hold (a building in another building's lot, or
    // one without floors) is a misuse (platform/expect.h): it is kept for the session and
    // the file is left as it was.
    static void SaveBuildings(const City& buildings);
    // Waits for the saves asked for and reports how they went (quitting calls it).
    static void finishSaving();
    // The saved city (once the saves under way are written), or nothing:
    // - no file: "Save file not found in " + path;
    // - a file that cannot be opened or read (no permission, a folder...): it may hold a
    //   whole city, so it is left where it is and saving is off for the session;
    // - a damaged file: kept aside for a look later as "<path>.bad", ".bad.2"... (never
    //   replacing an earlier copy; the newest five are kept) and the city starts empty; if
    //   it cannot be moved, saving is off for the session, so the only copy is never
    //   written over.
    // The reason is logged with the path, and the player is told once on screen. Within a
    // session, a city the file does not hold (a save failed, or saving is off) is returned
    // as it was placed, so a reload between runs keeps it.
    static std::optional<City> LoadBuildings(int styleCount);
    // Whether this session writes no city (see LoadBuildings).
    static bool savingOff();
    // The data directory followed by "/buildings.fun".
    static std::string path();
};
