// The city's save file on disk: a durable write (temporary file, flush, rename, folder
// sync) and a read that sets an unusable file aside.
#include "saved/save_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_dir.h"
#include "platform/log.h"

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define TOVIK_HAVE_FSYNC 1
#endif

namespace {

// Larger than any city the game can build (ten buildings of a million floors each).
constexpr long kMaxFileSize = 256L * 1024 * 1024;

std::string errnoText() { return std::strerror(errno); }

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
#ifdef TOVIK_HAVE_FSYNC
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

// Writes `bytes` to `tmp` and gets them onto the disk; false with `why` set otherwise.
bool writeDurably(const std::string& tmp, const std::vector<uint8_t>& bytes, std::string& why) {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = "cannot create " + tmp + " (" + errnoText() + ")";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!ok) why = "cannot write " + tmp + " (" + errnoText() + ")";
    if (ok && std::fflush(f) != 0) {
        ok = false;
        why = "cannot write " + tmp + " (" + errnoText() + ")";
    }
#ifdef TOVIK_HAVE_FSYNC
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        why = "cannot flush " + tmp + " to disk (" + errnoText() + ")";
    }
#endif
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = "cannot close " + tmp + " (" + errnoText() + ")";
    }
    return ok;
}

// Reads the whole file; false when it cannot be opened or read, with `why` set.
bool readAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = "cannot open it (" + errnoText() + ")";
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (!ok) {
        why = "cannot read it (" + errnoText() + ")";
    } else if (size > kMaxFileSize) {
        ok = false;
        why = "it is " + std::to_string(size) + " bytes long, more than a city can take";
    } else {
        bytes.resize(static_cast<size_t>(size));
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fgetc(f) != EOF) {
            ok = false;
            why = "it changed while being read";
        }
    }
    std::fclose(f);
    return ok;
}

bool exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fclose(f);
        return true;
    }
    return errno != ENOENT;  // there, but unreadable: reported by the load itself
}

}  // namespace

std::string SaveSystem::path() { return eng::dataDir() + "/buildings.fun"; }

void SaveSystem::SaveBuildings(const City& buildings) {
    const std::string file = path();
    const std::string tmp = file + ".tmp";
    const std::vector<uint8_t> bytes = writeCity(buildings);
    std::string why;
    if (!writeDurably(tmp, bytes, why)) {
        std::remove(tmp.c_str());
        eng::logLine("Could not save the city, " + file + " is left as it was: " + why);
        return;
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        why = errnoText();
        std::remove(tmp.c_str());
        eng::logLine("Could not save the city, " + file + " is left as it was: cannot rename " + tmp +
                     " over it (" + why + ")");
        return;
    }
    syncFolder(folderOf(file));
    eng::logLine(file);
    eng::persistDataDir();
}

std::optional<City> SaveSystem::LoadBuildings(int styleCount) {
    const std::string file = path();
    if (!exists(file)) {
        eng::logLine("Save file not found in " + file);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (readAll(file, bytes, why)) {
        CityReadResult read = readCity(bytes.data(), bytes.size(), styleCount);
        if (read.ok()) return std::move(read.city);
        why = read.error;
    }
    // Keep the file for a look later; the city starts empty.
    const std::string bad = file + ".bad";
    std::remove(bad.c_str());
    if (std::rename(file.c_str(), bad.c_str()) == 0) {
        eng::logLine("Save file " + file + " cannot be used (" + why + "); kept as " + bad +
                     ", the city starts empty");
    } else {
        eng::logLine("Save file " + file + " cannot be used (" + why + ") nor moved to " + bad + " (" +
                     errnoText() + "); the city starts empty");
    }
    return std::nullopt;
}
