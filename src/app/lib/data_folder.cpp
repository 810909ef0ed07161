/*
 * Points the data directory at the requested folder before locking, so the lock covers the folder
 * eng::dataDir() reports.
 */
#include "app/lib/data_folder.h"

#include <cstdio>

#include "platform/data_dir.h"
#include "platform/log.h"

namespace app {

bool takeDataFolder(const std::string& dir, eng::DataDirLock& lock) {
    if (!dir.empty()) eng::setDataDir(dir);
    const std::string& folder = eng::dataDir();
    // Only `taken` stops the program; the other results let it go on.
    if (lock.acquire(folder) != eng::DataDirLock::Result::taken) return true;
    const std::string line =
        "Tovik's Tower is already running with the data folder " + eng::printable(folder) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return false;
}

}  // namespace app
