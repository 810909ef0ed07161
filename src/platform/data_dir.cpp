#include "platform/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

struct DataDirState {
    std::string overrideDir;  // set by --data-dir / tests; empty = default location
    std::string resolved;     // what dataDir() hands out
    bool ready = false;       // resolved and created
};

// One for the process, not engine state: the folder is chosen from the command line, and the
// log file, the store and the city save all live in it.
DataDirState& state() {
    static DataDirState s;
    return s;
}

// Set by the backend (the web build's), for the same folder.
std::function<void()>& persister() {
    static std::function<void()> f;
    return f;
}

std::string envDir(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    // Base directories must be absolute; a relative value is ignored.
    if (!std::filesystem::path(v).is_absolute()) return {};
    return v;
}

std::string homeDir() {
    std::string home = envDir("HOME");
    if (!home.empty()) return home;
#if defined(__unix__) || defined(__APPLE__)
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
#endif
    return ".";
}

}  // namespace

std::string defaultDataDir() {
    std::string base = envDir("XDG_DATA_HOME");
    if (base.empty()) base = (std::filesystem::path(homeDir()) / ".local" / "share").string();
    return (std::filesystem::path(base) / "tovik").string();
}

void setDataDir(const std::string& dir) {
    DataDirState& s = state();
    s.overrideDir = dir;
    s.ready = false;
}

void persistDataDir() {
    if (persister()) persister()();
}

void setDataDirPersister(std::function<void()> persist) { persister() = std::move(persist); }

const std::string& dataDir() {
    DataDirState& s = state();
    if (!s.ready) {
        s.resolved = s.overrideDir.empty() ? defaultDataDir() : s.overrideDir;
        s.ready = true;
        std::error_code ec;
        std::filesystem::create_directories(s.resolved, ec);
        if (ec) logLine("data dir: cannot create " + s.resolved + " (" + ec.message() + ")");
    }
    return s.resolved;
}

}  // namespace eng
