#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Generated data kept between starts: one file per entry in a folder of the data
// directory. A file holds a header (magic, format, element size, the entry's key, the
// element count, a checksum of the data) and the data. The key is a hash of the version of
// the code that made the data (the program's build id) and of the entry's parameters, so
// a file from another build or for other parameters is never used.
//
// Nothing in a file is trusted: a file that is missing, shorter or longer than its header
// says, of another key or element size, or whose data fails the checksum reads as missing
// (with a log line for a damaged one), and the caller makes the data again and writes it
// anew. A write goes to a temporary file renamed over the entry, so that a reader (another
// instance of the game too) never sees half of one; the temporary files of a writer that
// was killed are removed later (removeLeftovers). A folder that cannot be written is
// reported once; reads and writes then fail and the caller keeps its data in memory.
//
// Reads and writes of different entries may run on several threads at once.
class AssetCache {
public:
    AssetCache() = default;                   // no folder: nothing is kept
    explicit AssetCache(std::string folder);  // in the browser build, nothing is kept either

    const std::string& folder() const { return folder_; }
    bool enabled() const { return !folder_.empty(); }

    // The key of an entry: this build and the entry's parameters (its name, its element
    // count when known beforehand, 0 if not, and its element size).
    static uint64_t key(std::string_view name, uint64_t count, size_t elementSize);
    // The program's build id as a number (0 where it cannot be read; every key then
    // depends on the parameters only).
    static uint64_t programVersion();
    // 64-bit checksum of a byte range.
    static uint64_t checksum(const void* data, size_t bytes);

    // Reads a whole, current entry into out (resized to it); `count` is the expected
    // number of elements, 0 for any. False, out unchanged, for anything else.
    // Made for eng::Pixels and eng::Samples.
    template <class Buffer>
    bool read(const std::string& name, uint64_t key, uint64_t count, Buffer& out) const;
    // Room an entry must leave free on the disk, for the saves.
    static constexpr uint64_t kSpareBytes = 64ull << 20;
    // Writes an entry; false (the folder unwritable, the disk full or nearly) leaves no entry.
    template <class Buffer>
    bool write(const std::string& name, uint64_t key, const Buffer& data) const;

    struct Header {
        char magic[8];
        uint32_t format;
        uint32_t elementSize;
        uint64_t key;
        uint64_t count;
        uint64_t checksum;
    };
    static constexpr char kMagic[8] = {'T', 'O', 'V', 'I', 'K', 'A', 'S', 'T'};
    static constexpr uint32_t kFormat = 1;

    // The file of an entry.
    std::string pathOf(const std::string& name) const;
    // Removes the temporary files of writers that are gone (a game killed while it wrote).
    void removeLeftovers() const;

private:
    bool writeRaw(const std::string& name, uint64_t key, const void* data, size_t count,
                  size_t elementSize) const;
    bool ensureFolder() const;
    void logOnce(const std::string& line) const;

    std::string folder_;
    mutable std::atomic<bool> unwritable_{false};
    mutable std::atomic<bool> folderMade_{false};
};

}  // namespace eng
