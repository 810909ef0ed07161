#pragma once
// A city taken out of the game and brought into it. The file a player carries between the
// desktop and the browser is buildings.fun itself: what goes out is the saved file byte for
// byte, and what comes in is read by the reader the game starts with (any encoding the
// platform's serializer could have written, any library name), then saved like any city.
#include <cstdint>
#include <string>
#include <vector>

#include "saved/building.h"
#include "saved/nrbf_reader.h"

struct CityTransfer {
    // The saved city as buildings.fun holds it, once the saves under way are written: the
    // file's bytes and the city they hold, or ten empty lots (as the game writes them) when
    // no city was ever saved. False, with why, when the file cannot be read or holds no
    // city the game can use.
    static bool savedFile(int styleCount, std::vector<uint8_t>& bytes, City& city, std::string& why);
    // A city file from elsewhere, read whole and decoded; a file that cannot be opened, is
    // no regular file or is larger than any city is refused with the reason, as a file the
    // reader cannot use is.
    static CityReadResult readFile(const std::string& path, int styleCount);
    // Keeps the saved city as it stands, byte for byte (ten empty lots when none was saved),
    // as beforeImportPath(), written whole or not at all and replacing the copy kept by an
    // earlier import. False with why.
    static bool keepBeforeImport(std::string& why);
    // The data directory followed by "/buildings.fun.before-import".
    static std::string beforeImportPath();

    // Lots with a building, and the same in words: "1 building", "3 buildings".
    static int buildingCount(const City& city);
    static std::string buildingsText(const City& city);
    // Whether a building stands in the second district (lots 5 to 9): the district is open
    // wherever that city was built.
    static bool usesSecondDistrict(const City& city);
};
