#pragma once
#include "app/lib/command_line.h"

namespace app {

// `tovik --export-city FILE`: writes the saved city to FILE, buildings.fun byte for byte
// (ten empty lots when no city was saved), and prints one line. Exit status 0; 2 when the
// saved city cannot be read or used; 1 when FILE cannot be written (no part of it is left).
int exportCity(const Options& options);

// `tovik --import-city FILE`: reads FILE with the game's reader; the city it holds becomes
// the saved city (the one before is kept as buildings.fun.before-import, and the second
// district opens when the city has buildings there), and one line says how many buildings
// came in. Exit status 0; 2, with one line saying why and nothing in the data folder
// changed, when FILE cannot be used or another copy of the game has the data folder; 1 when
// the data folder will not take the files.
int importCity(const Options& options);

}  // namespace app
