#include "platform/asset_cache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

#include "platform/audio_clip.h"
#include "platform/log.h"
#include "platform/texture.h"

namespace eng {

namespace {

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull;

inline uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline uint64_t avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

#if defined(__linux__)
// The GNU build id note of the program itself (the first object dl_iterate_phdr visits).
uint64_t buildIdHash() {
    uint64_t id = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) n;
                    std::memcpy(&n, p, sizeof n);
                    const char* name = p + sizeof n;
                    const char* desc = name + ((n.n_namesz + 3) & ~3u);
                    if (desc + n.n_descsz > end) break;
                    if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                        n.n_descsz > 0) {
                        *static_cast<uint64_t*>(out) = AssetCache::checksum(desc, n.n_descsz) | 1;
                        return 1;
                    }
                    p = desc + ((n.n_descsz + 3) & ~3u);
                }
            }
            return 1;  // the program only, not its libraries
        },
        &id);
    return id;
}
#endif

// Without a build id: the program file's size and time stand for its version.
uint64_t programFileHash() {
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return 0;
    const uint64_t parts[3] = {uint64_t(st.st_size), uint64_t(st.st_mtim.tv_sec),
                               uint64_t(st.st_mtim.tv_nsec)};
    return AssetCache::checksum(parts, sizeof parts) | 1;
}

bool readAll(int fd, void* data, size_t bytes, off_t at) {
    auto* p = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::pread(fd, p, bytes, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        at += n;
        bytes -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t bytes) {
    auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        p += n;
        bytes -= size_t(n);
    }
    return true;
}

// A temporary name no other writer (thread or process) uses at the same time: the entry's,
// then kTemporary, the writer's process id, a dash and a count.
constexpr const char* kTemporary = ".tmp";
std::string temporaryName(const std::string& path) {
    static std::atomic<uint64_t> serial{0};
    return path + kTemporary + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
}

// The process id in a temporary file's name; 0 if it is not one.
int64_t writerOf(const std::string& fileName) {
    const size_t at = fileName.rfind(kTemporary);
    const size_t dash = fileName.rfind('-');
    if (at == std::string::npos || dash == std::string::npos || dash < at) return 0;
    int64_t pid = 0;
    for (size_t i = at + std::strlen(kTemporary); i < dash; ++i) {
        if (fileName[i] < '0' || fileName[i] > '9' || pid > (int64_t(1) << 40)) return 0;
        pid = pid * 10 + (fileName[i] - '0');
    }
    return pid;
}

}  // namespace

AssetCache::AssetCache(std::string folder) : folder_(std::move(folder)) {
#if defined(__EMSCRIPTEN__)
    // The browser's files live in memory: a cache there would only hold everything twice.
    folder_.clear();
#endif
}

uint64_t AssetCache::checksum(const void* data, size_t bytes) {
    // Fletcher's sums over 64-bit words, in four lanes: the sum of the words and the sum of
    // those sums, so that a changed, missing or moved word changes the result. Cheap enough
    // to check every entry read; the lanes and the length are mixed at the end.
    const auto* b = static_cast<const unsigned char*>(data);
    uint64_t sum[4] = {1, 2, 3, 4}, sumOfSums[4] = {0, 0, 0, 0};
    auto add = [&](const uint64_t(&w)[4]) {
        for (int k = 0; k < 4; ++k) {
            sum[k] += w[k];
            sumOfSums[k] += sum[k];
        }
    };
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        uint64_t w[4];
        std::memcpy(w, b + i, 32);
        add(w);
    }
    uint64_t tail[4] = {0, 0, 0, 0};
    std::memcpy(tail, b + i, bytes - i);
    add(tail);
    uint64_t h = avalanche(uint64_t(bytes) * kP3 + kP1);
    for (int k = 0; k < 4; ++k) h = rotl(h ^ avalanche(sum[k]), 27) * kP1 + avalanche(sumOfSums[k] ^ kP2);
    return avalanche(h);
}

uint64_t AssetCache::programVersion() {
    static const uint64_t version = [] {
        uint64_t v = 0;
#if defined(__linux__)
        v = buildIdHash();
#endif
        return v ? v : programFileHash();
    }();
    return version;
}

uint64_t AssetCache::key(std::string_view name, uint64_t count, size_t elementSize) {
    std::string bytes(name);
    const uint64_t parts[3] = {programVersion(), count, uint64_t(elementSize)};
    bytes.append(reinterpret_cast<const char*>(parts), sizeof parts);
    return checksum(bytes.data(), bytes.size());
}

std::string AssetCache::pathOf(const std::string& name) const { return folder_ + "/" + name; }

void AssetCache::logOnce(const std::string& line) const {
    // Once per line for the process: an unwritable folder is said once, not for every
    // entry. Never destroyed: a worker may still write an entry while the program exits.
    struct Said {
        std::mutex mutex;
        std::set<std::string> lines;
    };
    static Said* said = new Said;
    std::lock_guard<std::mutex> lock(said->mutex);
    if (said->lines.insert(line).second) logLine(line);
}

void AssetCache::removeLeftovers() const {
    if (folder_.empty()) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const int64_t pid = writerOf(it->path().filename().string());
        if (pid <= 0 || pid == int64_t(::getpid())) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            std::error_code removed;
            std::filesystem::remove(it->path(), removed);
        }
    }
}

template <class Buffer>
bool AssetCache::read(const std::string& name, uint64_t key, uint64_t count, Buffer& out) const {
    using T = typename Buffer::value_type;
    if (folder_.empty()) return false;
    const std::string path = pathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // not made yet
    // Why the file cannot be used; empty when it can.
    auto check = [&]() -> std::string {
        struct stat st {};
        Header h{};
        if (::fstat(fd, &st) != 0 || !readAll(fd, &h, sizeof h, 0)) return "shorter than its header";
        if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
            h.elementSize != sizeof(T))
            return "not an entry of this format";
        // From another build or for other parameters: not damaged, only not current.
        if (h.key != key || (count != 0 && h.count != count)) return "stale";
        const uint64_t bytes = h.count * sizeof(T);
        if (h.count > uint64_t(st.st_size) || uint64_t(st.st_size) != sizeof h + bytes)
            return std::to_string(st.st_size) + " bytes where its header says " +
                   std::to_string(sizeof h + bytes);
        Buffer data(size_t(h.count));  // not zeroed first: the read fills it
        if (!readAll(fd, data.data(), size_t(bytes), off_t(sizeof h))) return "cannot be read";
        if (checksum(data.data(), size_t(bytes)) != h.checksum) return "its checksum does not match";
        out.swap(data);
        return "";
    };
    const std::string why = check();
    ::close(fd);
    if (why.empty()) return true;
    if (why != "stale") logOnce("asset cache: " + path + " is damaged (" + why + "); making it again");
    return false;
}

bool AssetCache::ensureFolder() const {
    if (folderMade_.load(std::memory_order_acquire)) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec && !std::filesystem::is_directory(folder_)) {
        logOnce("asset cache: cannot make " + folder_ + " (" + ec.message() +
                "); generated art stays in memory");
        unwritable_ = true;
        return false;
    }
    folderMade_.store(true, std::memory_order_release);
    return true;
}

bool AssetCache::writeRaw(const std::string& name, uint64_t key, const void* data, size_t count,
                          size_t elementSize) const {
    if (folder_.empty() || unwritable_.load() || !ensureFolder()) return false;
    // The cache never takes the room the player's saves need: it writes nothing that would
    // leave less than kSpareBytes free on the folder's disk.
    const size_t bytes = sizeof(Header) + count * elementSize;
    struct statvfs disk {};
    if (::statvfs(folder_.c_str(), &disk) == 0 &&
        uint64_t(disk.f_bavail) * uint64_t(disk.f_frsize) < uint64_t(bytes) + kSpareBytes) {
        logOnce("asset cache: little room left in " + folder_ +
                "; generated art stays in memory and the room is left to the saves");
        return false;
    }
    const std::string path = pathOf(name);
    const std::string tmp = temporaryName(path);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.elementSize = uint32_t(elementSize);
    h.key = key;
    h.count = count;
    h.checksum = checksum(data, count * elementSize);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        logOnce("asset cache: cannot write in " + folder_ + " (" + std::strerror(err) +
                "); generated art stays in memory");
        if (err == EACCES || err == EROFS || err == EPERM) unwritable_ = true;
        return false;
    }
    bool ok = writeAll(fd, &h, sizeof h) && writeAll(fd, data, count * elementSize);
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        logOnce("asset cache: cannot write in " + folder_ + " (" + std::strerror(err) +
                "); generated art stays in memory");
    }
    return ok;
}

template <class Buffer>
bool AssetCache::write(const std::string& name, uint64_t key, const Buffer& data) const {
    return writeRaw(name, key, data.data(), data.size(), sizeof(typename Buffer::value_type));
}

template bool AssetCache::read<Pixels>(const std::string&, uint64_t, uint64_t, Pixels&) const;
template bool AssetCache::read<Samples>(const std::string&, uint64_t, uint64_t, Samples&) const;
template bool AssetCache::write<Pixels>(const std::string&, uint64_t, const Pixels&) const;
template bool AssetCache::write<Samples>(const std::string&, uint64_t, const Samples&) const;

}  // namespace eng
