#pragma once
// Reads buildings.fun back into a city. The file is treated as hostile: any stream the
// platform's serializer could have written for the city array is accepted (either array
// record, classes with or without member types, references in any order, shared objects,
// every form of null run, any library name and id), and anything else is refused with a
// reason instead of a crash. No type is ever looked up by the names in the file. What it
// takes is bounded by the file: the floors are decoded from it straight into their lists,
// and a city as the game writes it needs little beyond those lists while it is read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "saved/building.h"

struct CityReadResult {
    std::optional<City> city;  // set when the file holds a usable city
    std::string error;         // otherwise: why not, in one line
    bool ok() const { return city.has_value(); }
};

// Decodes and checks a whole file: the root must be an array of exactly 10 Building
// slots; every building sits in the slot its pos names, has at least one floor, a style
// in [0, styleCount) and finite floor values. Each list keeps its _version.
CityReadResult readCity(const uint8_t* data, size_t size, int styleCount);
