#include "app/lib/data_folder.h"

#include <cstdio>

#include "platform/data_dir.h"

namespace app {

bool takeDataFolder(const std::string& dir, eng::DataDirLock& lock) {
    if (!dir.empty()) eng::setDataDir(dir);
    const std::string& folder = eng::dataDir();
    if (lock.acquire(folder) != eng::DataDirLock::Result::taken) return true;
    std::fprintf(stderr, "Tovik's Tower is already running with the data folder %s\n", folder.c_str());
    return false;
}

}  // namespace app
