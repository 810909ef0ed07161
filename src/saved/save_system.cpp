// The city's save file on disk: serialised on the main thread and written durably off it
// (temporary file, flush, rename, folder sync); a read that tells a file it cannot open
// from a damaged one; and what the session does when either goes wrong, so that no city
// on the disk is ever written over by a city that lacks it.
#include "saved/save_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_dir.h"
#include "platform/durable_file_writer.h"
#include "platform/engine_context.h"
#include "platform/expect.h"
#include "platform/kept_aside.h"
#include "platform/log.h"
#include "platform/notice.h"

namespace {

// Larger than any city the game can build (ten buildings of a million floors each).
constexpr long kMaxFileSize = 256L * 1024 * 1024;

// Keys of the once-a-session messages to the player.
constexpr const char* kToldLoad = "city.load";
constexpr const char* kToldSave = "city.save";

std::string errnoText(int error) { return std::strerror(error); }

// The city's state in one session (one engine): it outlives the scene reloads between runs.
struct Session {
    uint64_t context = 0;         // the engine context it belongs to
    bool savingOff = false;       // the file could not be read or set aside: never written over
    std::optional<City> unsaved;  // the city as last placed, while the file does not hold it
    uint64_t asked = 0;           // saves asked for; the outcome of the latest one counts
};

Session& storedSession() {
    static Session s;
    return s;
}

// The session of the engine context in use, begun afresh for a new one.
Session& session() {
    Session& s = storedSession();
    const uint64_t now = eng::engineContext().serial;
    if (s.context != now) {
        s = Session{};
        s.context = now;
    }
    return s;
}

// A folder that nobody may write in, as opposed to one the game's user may not.
bool readOnlyFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// What went wrong, in the player's words.
std::string saveReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the data folder is read-only";
        case EACCES:
        case EPERM:
            return readOnlyFolder(eng::dataDir()) ? "the data folder is read-only"
                                                  : "the game has no permission to write in its data folder";
        case ENOENT:
            return "its data folder is gone";
        default:
            return "the disk would not take it (" + errnoText(error) + ")";
    }
}

std::string openReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "it is a folder";
        default:
            return errnoText(error);
    }
}

void saved(const std::string& file, uint64_t context, uint64_t ticket, const eng::WriteOutcome& outcome) {
    Session& s = storedSession();
    const bool current = s.context == context && eng::engineContext().serial == context;
    if (!outcome.ok) {
        eng::logLine("Could not save the city, " + file + " is left as it was: " + outcome.why);
        if (current)
            eng::Notice::showOnce(kToldSave, "Your city could not be saved: " + saveReason(outcome.error));
        return;
    }
    eng::logLine(file);
    eng::persistDataDir();
    if (current && s.asked == ticket) s.unsaved.reset();
}

enum class Read { missing, unreadable, tooLarge, read };

// Reads the whole file: missing, unreadable (it cannot be opened or read; `error` says
// why), too large to be a city (not read: damaged), or read.
Read readAll(const std::string& path, std::vector<uint8_t>& bytes, int& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = errno;
        return error == ENOENT ? Read::missing : Read::unreadable;
    }
    Read got = Read::read;
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0) {
        error = errno;
        got = Read::unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        got = Read::unreadable;
    } else if (st.st_size <= kMaxFileSize) {
        bytes.resize(static_cast<size_t>(st.st_size));
        const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
        if (std::ferror(f)) {
            error = errno;
            got = Read::unreadable;
        } else if (n != bytes.size() || std::fgetc(f) != EOF) {
            error = EAGAIN;  // it changed while being read
            got = Read::unreadable;
        }
    } else {
        got = Read::tooLarge;
    }
    std::fclose(f);
    return got;
}

// What in a city the file could not hold (the reader refuses such a file, so the city in
// it would be lost at the next start): empty when the city can be saved.
std::string unsavable(const City& buildings) {
    for (size_t lot = 0; lot < buildings.size(); ++lot) {
        const BuildingPtr& b = buildings[lot];
        if (!b) continue;
        const std::string where = "lot " + std::to_string(lot) + ": ";
        if (b->pos != int32_t(lot)) return where + "holds the building of lot " + std::to_string(b->pos);
        if (!b->blocks || b->blocks->items.empty()) return where + "its building has no floors";
    }
    return {};
}

}  // namespace

std::string SaveSystem::path() { return eng::dataDir() + "/buildings.fun"; }

void SaveSystem::SaveBuildings(const City& buildings) {
    const std::string file = path();
    Session& s = session();
    s.unsaved = buildings;
    // A city the file cannot hold is kept for the session, and the file as it was.
    const std::string why = unsavable(buildings);
    if (!TOVIK_EXPECT(why.empty(),
                      "a city that no file could hold is not saved over " + file + " (" + why + ")"))
        return;
    if (s.savingOff) {
        eng::logLine("The city is not saved this session, so that " + file + " stays as it was found");
        return;
    }
    const uint64_t context = s.context, ticket = ++s.asked;
    eng::DurableFileWriter& writer = eng::fileWriter();
    writer.write(
        file, writeCity(buildings, writer.takeBuffer()),
        [file, context, ticket](const eng::WriteOutcome& outcome) { saved(file, context, ticket, outcome); });
}

void SaveSystem::finishSaving() { eng::fileWriter().finish(); }

bool SaveSystem::savingOff() { return session().savingOff; }

std::optional<City> SaveSystem::LoadBuildings(int styleCount) {
    finishSaving();  // the file as the last placement left it
    const std::string file = path();
    Session& s = session();
    if (s.unsaved) {
        eng::logLine("Save file " + file + " does not hold the city placed this session; it stays as placed");
        return s.unsaved;
    }
    std::vector<uint8_t> bytes;
    int error = 0;
    const Read got = readAll(file, bytes, error);
    if (got == Read::missing) {
        eng::logLine("Save file not found in " + file);
        return std::nullopt;
    }
    if (got == Read::unreadable) {
        // Not damage: the city in it may be whole. Left where it is, and never written over.
        s.savingOff = true;
        eng::logLine("Save file " + file + " cannot be read (" + errnoText(error) +
                     "); it is left as it is, the city starts empty and is not saved this session");
        eng::Notice::showOnce(kToldLoad, "Your city could not be opened: " + openReason(error) +
                                             ". Saving the city is off until the next start.");
        return std::nullopt;
    }
    std::string why;
    if (got == Read::tooLarge) {
        why = "it is more than " + std::to_string(kMaxFileSize) + " bytes long, more than a city can take";
    } else {
        CityReadResult read = readCity(bytes.data(), bytes.size(), styleCount);
        // The next save of a city this size writes into this memory.
        eng::fileWriter().keepBuffer(std::move(bytes));
        if (read.ok()) return std::move(read.city);
        why = read.error;
    }
    // Kept for a look later, under a name no earlier copy has; the city starts empty.
    const std::string bad = eng::keptAsideName(file);
    if (std::rename(file.c_str(), bad.c_str()) != 0) {
        const int moveError = errno;
        s.savingOff = true;
        eng::logLine("Save file " + file + " cannot be used (" + why + ") nor moved to " + bad + " (" +
                     errnoText(moveError) +
                     "); it is left as it is, the city starts empty and is not saved this session");
        eng::Notice::showOnce(
            kToldLoad,
            "Your city file is damaged and could not be set aside. Saving the city is off until the "
            "next start.");
        return std::nullopt;
    }
    eng::pruneKeptAside(file);
    eng::logLine("Save file " + file + " cannot be used (" + why + "); kept as " + bad +
                 ", the city starts empty");
    eng::Notice::showOnce(kToldLoad, "Your city file was damaged. It is kept as " +
                                         bad.substr(bad.find_last_of('/') + 1) + " and a new city begins.");
    return std::nullopt;
}
