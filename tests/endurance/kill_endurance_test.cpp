// The program killed (SIGKILL) at random moments of sessions that play and place buildings
// by themselves, all in one data folder: after every kill the city file loads, each lot
// holds what it held before or a whole new building (a placement is never seen in part),
// the store is a sound database, and the program starts again on what is left. The same on
// a disk that fills up and on a read-only folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/art/city_art.h"
#include "endurance/endurance_support.h"
#include "saved/nrbf_reader.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// As nobody when asked and this runs as root: a user who may not write what root could.
pid_t startGame(const fs::path& dir, int seed, int runs, const fs::path& state = {}, bool otherUser = false) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
    }
    if (otherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> args = {TOVIK_BINARY, "--headless",         "--autoplay", "human",
                                     "--runs",     std::to_string(runs), "--seed",     std::to_string(seed),
                                     "--data-dir", dir.string()};
    if (!state.empty()) {
        args.push_back("--state");
        args.push_back(state.string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

struct CityFile {
    bool exists = false;
    CityReadResult read;
};

CityFile readCityFile(const fs::path& file) {
    CityFile out;
    std::ifstream in(file, std::ios::binary);
    if (!in) return out;
    out.exists = true;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.read = readCity(bytes.data(), bytes.size(), art::CityArt::kStyles);
    return out;
}

// "ok" from SQLite's own check of the whole file, or what it found.
std::string checkStore(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return why;
    }
    std::string result = "no answer";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

// Every file of a folder, by name (the folders in it, such as the asset cache, left out).
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
    }
    return files;
}

// Sessions in `dir`, each killed (SIGKILL) at a random moment: after every kill the city
// file loads, each lot holds what it held before or a whole new building, nothing was
// found damaged, the store is a sound database, and `afterKill` finds what it wants.
// Returns the city the file held last and counts the kills after which it had changed.
City killSessions(
    const fs::path& dir, int sessions, bool otherUser, int& changed,
    const std::function<void()>& afterKill = [] {}) {
    // A session is killed between its start-up and a few seconds of play (a run takes tens
    // of milliseconds here, every second one is placed); the sanitizer build is many times
    // slower at both.
    const int minMs = endurance::scaled(150, 2000), maxMs = endurance::scaled(1200, 10000);
    const fs::path cityFile = dir / "buildings.fun";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delay(minMs, maxMs);
    City previous = readCityFile(cityFile).read.city.value_or(City{});
    changed = 0;
    for (int s = 0; s < sessions; ++s) {
        pid_t pid = startGame(dir, s + 1, 1000000, {}, otherUser);
        EXPECT_GT(pid, 0);
        if (pid <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng)));
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "session " << s << " ended before it was killed";
        kill(pid, SIGKILL);
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "session " << s;

        SCOPED_TRACE("after session " + std::to_string(s));
        for (const auto& [name, bytes] : filesOf(dir))
            EXPECT_EQ(name.find(".bad"), std::string::npos)
                << name << ": the game found a file of its own damaged";
        CityFile now = readCityFile(cityFile);
        if (!now.exists) {
            // Nothing placed yet: only possible while nothing was ever placed.
            for (const BuildingPtr& b : previous) EXPECT_FALSE(b) << "the city file is gone";
        } else {
            EXPECT_TRUE(now.read.ok()) << now.read.error;
            if (!now.read.ok()) break;
            bool differs = false;
            for (int lot = 0; lot < kCityLots; ++lot) {
                const BuildingPtr& b = (*now.read.city)[size_t(lot)];
                if (endurance::sameBuilding(b, previous[size_t(lot)])) continue;
                differs = true;
                // A lot is only ever built on, never emptied, and always with a whole run.
                EXPECT_TRUE(b) << "lot " << lot << " lost its building";
                if (!b) continue;
                EXPECT_TRUE(b->blocks);
                EXPECT_EQ(b->pos, lot);
                EXPECT_GE(b->blocks->size(), 1u);
                EXPECT_EQ(b->blocks->version, int32_t(b->blocks->size()));
            }
            changed += differs ? 1 : 0;
            previous = *now.read.city;
        }
        EXPECT_EQ(checkStore(dir / "prefs.db"), "ok");
        afterKill();
        if (::testing::Test::HasFailure()) break;
    }
    return previous;
}

// The program starts on what the kills left and plays two runs to their end.
void playsOnToTheEnd(const fs::path& dir, const City& previous, const fs::path& state,
                     bool otherUser = false) {
    pid_t pid = startGame(dir, 7, 2, state, otherUser);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(fs::exists(state));
    CityFile last = readCityFile(dir / "buildings.fun");
    ASSERT_EQ(last.exists,
              std::any_of(previous.begin(), previous.end(), [](const BuildingPtr& b) { return !!b; }));
    if (!last.exists) return;
    ASSERT_TRUE(last.read.ok()) << last.read.error;
    for (int lot = 0; lot < kCityLots; ++lot)
        if (previous[size_t(lot)]) {
            EXPECT_TRUE((*last.read.city)[size_t(lot)]) << "lot " << lot;
        }
}

class KillEndurance : public ::testing::Test {
protected:
    KillEndurance() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(out);
        fs::permissions(out, fs::perms::all);
    }
    ~KillEndurance() override {
        std::error_code ec;
        fs::permissions(data, fs::perms::all, ec);
        disk.reset();
        fs::remove_all(dir, ec);
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tovik-kill-" + std::to_string(getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const fs::path data = dir / "data", out = dir / "out";
    std::unique_ptr<testsupport::SmallDisk> disk;
};

TEST_F(KillEndurance, CityAndStoreSurviveKillsAtRandomMoments) {
    fs::create_directories(data);
    const int sessions = endurance::scaled(100, 15);
    int changed = 0;
    const City previous = killSessions(data, sessions, false, changed);
    // The kills fell during play often enough to have caught placements.
    EXPECT_GE(changed, sessions / 8);
    playsOnToTheEnd(data, previous, out / "state.json");
}

// The disk fills up while the game plays (a small tmpfs): saves fail, the kills go on, and
// nothing of what reached the disk is ever lost or found damaged.
TEST_F(KillEndurance, OnADiskThatFillsUp) {
    disk = std::make_unique<testsupport::SmallDisk>(data, 384 * 1024);
    if (!disk->ok()) GTEST_SKIP() << disk->why();
    int changed = 0;
    bool full = false;
    const City previous = killSessions(data, endurance::scaled(30, 5), false, changed, [&] {
        struct statvfs vfs {};
        if (statvfs(data.c_str(), &vfs) == 0 && vfs.f_bavail * vfs.f_frsize < 16 * 1024) full = true;
    });
    EXPECT_TRUE(full) << "the disk never filled up";
    playsOnToTheEnd(data, previous, out / "state.json");
}

// A read-only folder of read-only files holding a city and a store: the sessions play on
// it, killed at random, and not one byte in it changes.
TEST_F(KillEndurance, OnAReadOnlyFolder) {
    fs::create_directories(data);
    int changed = 0;
    killSessions(data, endurance::scaled(8, 2), false, changed);  // a city and a store to keep
    const std::map<std::string, std::string> before = filesOf(data);
    ASSERT_TRUE(before.count("buildings.fun")) << "no building was placed to keep";
    for (const auto& e : fs::directory_iterator(data))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const City kept = readCityFile(data / "buildings.fun").read.city.value_or(City{});
    killSessions(data, endurance::scaled(30, 5), true, changed, [&] { EXPECT_EQ(filesOf(data), before); });
    EXPECT_EQ(changed, 0);
    playsOnToTheEnd(data, kept, out / "state.json", true);
    EXPECT_EQ(filesOf(data), before);
}

}  // namespace
