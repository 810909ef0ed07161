// The city's save file on disk: serialised on the main thread and written durably off it
// (temporary file, flush, rename, folder sync), and a read that sets an unusable file aside.
#include "saved/save_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_dir.h"
#include "platform/durable_file_writer.h"
#include "platform/log.h"

namespace {

// Larger than any city the game can build (ten buildings of a million floors each).
constexpr long kMaxFileSize = 256L * 1024 * 1024;

std::string errnoText() { return std::strerror(errno); }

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
    eng::DurableFileWriter& writer = eng::fileWriter();
    writer.write(file, writeCity(buildings, writer.takeBuffer()), [file](const eng::WriteOutcome& outcome) {
        if (!outcome.ok) {
            eng::logLine("Could not save the city, " + file + " is left as it was: " + outcome.why);
            return;
        }
        eng::logLine(file);
        eng::persistDataDir();
    });
}

void SaveSystem::finishSaving() { eng::fileWriter().finish(); }

std::optional<City> SaveSystem::LoadBuildings(int styleCount) {
    finishSaving();  // the file as the last placement left it
    const std::string file = path();
    if (!exists(file)) {
        eng::logLine("Save file not found in " + file);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (readAll(file, bytes, why)) {
        CityReadResult read = readCity(bytes.data(), bytes.size(), styleCount);
        // The next save of a city this size writes into this memory.
        eng::fileWriter().keepBuffer(std::move(bytes));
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
