#pragma once
// A small disk for tests of full disks: a tmpfs of a given size mounted on a folder for the
// object's life. Only where the machine lets the test mount one (as root, outside a locked
// container); elsewhere ok() is false and why() says so, for the test to skip with.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, size_t bytes) : at_(at) {
        std::error_code ec;
        std::filesystem::create_directories(at, ec);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return at_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace testsupport
