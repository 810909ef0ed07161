#pragma once
#include <string>

#include "platform/data_dir_lock.h"

namespace app {

// Takes the data folder (`dir`, or the default one when empty) for this program, so that a
// second copy of the game never writes into it at the same time. False, with the line
// "Tovik's Tower is already running with the data folder D" on stderr, when another copy
// has it; the program then exits with status 2.
bool takeDataFolder(const std::string& dir, eng::DataDirLock& lock);

}  // namespace app
