// The program killed (SIGKILL) at random moments of sessions that play and place buildings
// by themselves, all in one data folder: after every kill the city file loads, each lot
// holds what it held before or a whole new building (a placement is never seen in part),
// the store is a sound database, and the program starts again on what is left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/art/city_art.h"
#include "endurance/endurance_support.h"
#include "saved/nrbf_reader.h"

namespace {

namespace fs = std::filesystem;

pid_t startGame(const fs::path& dir, int seed, int runs, const fs::path& state = {}) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
    }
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

TEST(KillEndurance, CityAndStoreSurviveKillsAtRandomMoments) {
    const int sessions = endurance::scaled(100, 15);
    // A session is killed between its start-up and a few seconds of play (a run takes tens
    // of milliseconds here, every second one is placed); the sanitizer build is many times
    // slower at both.
    const int minMs = endurance::scaled(150, 2000), maxMs = endurance::scaled(1200, 10000);
    const fs::path dir = fs::temp_directory_path() / ("tovik-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path cityFile = dir / "buildings.fun";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delay(minMs, maxMs);

    City previous{};
    int changed = 0;
    for (int s = 0; s < sessions; ++s) {
        pid_t pid = startGame(dir, s + 1, 1000000);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng)));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "session " << s << " ended before it was killed";
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        SCOPED_TRACE("after session " + std::to_string(s));
        ASSERT_FALSE(fs::exists(dir / "buildings.fun.bad")) << "the game found its city file damaged";
        ASSERT_FALSE(fs::exists(dir / "prefs.db.bad")) << "the game found its store damaged";
        CityFile now = readCityFile(cityFile);
        if (!now.exists) {
            // Nothing placed yet: only possible while nothing was ever placed.
            for (const BuildingPtr& b : previous) ASSERT_FALSE(b) << "the city file is gone";
        } else {
            ASSERT_TRUE(now.read.ok()) << now.read.error;
            bool differs = false;
            for (int lot = 0; lot < kCityLots; ++lot) {
                const BuildingPtr& b = (*now.read.city)[size_t(lot)];
                if (endurance::sameBuilding(b, previous[size_t(lot)])) continue;
                differs = true;
                // A lot is only ever built on, never emptied, and always with a whole run.
                ASSERT_TRUE(b) << "lot " << lot << " lost its building";
                ASSERT_TRUE(b->blocks);
                EXPECT_EQ(b->pos, lot);
                EXPECT_GE(b->blocks->size(), 1u);
                EXPECT_EQ(b->blocks->version, int32_t(b->blocks->size()));
            }
            changed += differs ? 1 : 0;
            previous = *now.read.city;
        }
        ASSERT_EQ(checkStore(dir / "prefs.db"), "ok");
    }
    // The kills fell during play often enough to have caught placements.
    EXPECT_GE(changed, sessions / 8);

    // The program starts on what the kills left and plays on to its end.
    const fs::path state = dir / "state.json";
    pid_t pid = startGame(dir, 7, 2, state);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(state));
    CityFile last = readCityFile(cityFile);
    ASSERT_TRUE(last.exists);
    ASSERT_TRUE(last.read.ok()) << last.read.error;
    for (int lot = 0; lot < kCityLots; ++lot)
        if (previous[size_t(lot)]) {
            EXPECT_TRUE((*last.read.city)[size_t(lot)]) << "lot " << lot;
        }
    fs::remove_all(dir);
}

}  // namespace
