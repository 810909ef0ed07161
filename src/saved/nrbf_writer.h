#pragma once
// Writes the city array as buildings.fun holds it: the stream the platform's object
// serializer (BinaryFormatter) writes for a Building[10], byte for byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "saved/building.h"

namespace nrbf {

// Length of a floor list's backing array for `count` floors, as the platform's list grows
// it one append at a time: 0 while empty, then 4, doubling whenever it is full.
int32_t listCapacity(size_t count);

}  // namespace nrbf

// The whole file for `city`. Null slots are empty lots; a list shared by two buildings
// is written once and referenced twice, as the serializer does. The bytes are written into
// the memory of `reuse` (a buffer of an earlier file), so that a large city costs no fresh
// allocation.
std::vector<uint8_t> writeCity(const City& city, std::vector<uint8_t> reuse = {});
