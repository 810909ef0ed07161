#pragma once
// One copy of the game per data folder: a lock on "tovik.lock" in the folder, held for as
// long as the program runs and let go by the system when it ends, however it ends. The web
// build has one page per browser storage and takes no lock.
#include <string>

namespace eng {

class DataDirLock {
public:
    enum class Result {
        held,     // this program has the folder
        taken,    // another running copy has it
        lockless  // the lock file cannot be made (a read-only folder): nothing can be written there either
    };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock of `folder` without waiting.
    Result acquire(const std::string& folder);

private:
    int fd_ = -1;
};

}  // namespace eng
