#include "platform/data_dir_lock.h"

#include <fcntl.h>
#include <unistd.h>

#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>

namespace eng {

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataDirLock::Result DataDirLock::acquire(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    return Result::held;
#else
    if (fd_ >= 0) return Result::held;
    const std::string file = folder + "/tovik.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a lock on a read-only file holds too
    if (fd < 0) return Result::lockless;
    // flock: tied to this open file, not to the process's other descriptors of it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? Result::taken : Result::lockless;
    }
    fd_ = fd;
    return Result::held;
#endif
}

}  // namespace eng
