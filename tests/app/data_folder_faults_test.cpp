// The program on a data folder that fails it: a city file it may not read, a read-only
// folder, a full disk, a second copy of the game. Each is played through
// the built `tovik`; where the test runs as root (who may read and write anything), the
// game runs as nobody.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform_test_support.h"

namespace {

namespace fs = std::filesystem;

// A run that ends a run of three floors and places its building on lot `lot`.
std::string placeScript(int lot) {
    return "press startGame\ncut 1\ncut perfect\ncut 0.3\nwait 400\npress buyBuilding\nwait 30\ntapat Lot" +
           std::to_string(lot) + "\nwait 60\n";
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DataFolderFaults : public ::testing::Test {
protected:
    struct Result {
        int status = -1;
        std::string err;
        nlohmann::json state;
    };

    DataFolderFaults() {
        // Reachable by the other user: the run writes its outputs into `out`.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        for (const fs::path& p : {data, out}) {
            fs::create_directories(p);
            fs::permissions(p, fs::perms::all);
        }
    }

    // `tovik --headless` on the data folder, placing a building on `lot`; as the other user
    // when asked (nobody, under root).
    Result play(int lot, bool otherUser) {
        const fs::path script = out / ("place" + std::to_string(lot) + ".txt");
        std::ofstream(script) << placeScript(lot);
        fs::permissions(script, fs::perms::all);
        const fs::path state = out / "state.json", err = out / "stderr";
        fs::remove(state);
        std::string cmd = std::string(otherUser && geteuid() == 0 ? "runuser -u nobody -- " : "") +
                          "env SDL_AUDIODRIVER=dummy timeout 120 '" TOVIK_BINARY
                          "' --headless --seed 7 --data-dir '" +
                          data.string() + "' --script '" + script.string() + "' --state '" + state.string() +
                          "' >/dev/null 2>'" + err.string() + "'";
        const int rc = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.err = slurp(err);
        r.state = nlohmann::json::parse(slurp(state), nullptr, false);
        return r;
    }

    // What the notice has shown or has waiting.
    static std::vector<std::string> told(const nlohmann::json& state) {
        const nlohmann::json& n = state["game"]["notice"];
        std::vector<std::string> all = n["shown"];
        for (const auto& w : n["waiting"]) all.push_back(w);
        return all;
    }
    static bool built(const nlohmann::json& state, int lot) {
        return !state["game"]["buildings"][lot].is_null();
    }

    eng::test::TempDir dir;
    const fs::path data = dir.path() / "data", out = dir.path() / "out";
};

// A healthy city left by a run as another user (root's file, mode 600), read by nobody.
TEST_F(DataFolderFaults, CityFileThatCannotBeOpenedIsNeverWrittenOver) {
    Result first = play(0, false);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string city = slurp(data / "buildings.fun");
    ASSERT_FALSE(city.empty());
    for (const auto& e : fs::directory_iterator(data))  // the folder holds the city alone
        if (e.path().filename() != "buildings.fun") fs::remove_all(e.path());
    fs::permissions(data / "buildings.fun",
                    geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);

    Result r = play(1, true);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.state.is_discarded()) << r.err;
    EXPECT_EQ(told(r.state),
              std::vector<std::string>{"Your city could not be opened: permission denied. Saving the "
                                       "city is off until the next start."});
    EXPECT_TRUE(built(r.state, 1)) << "the building placed stays on screen for the session";
    EXPECT_NE(r.err.find("data/buildings.fun cannot be read (Permission denied); it is left as it is"),
              std::string::npos)
        << r.err;
    fs::permissions(data / "buildings.fun", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurp(data / "buildings.fun"), city);
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("buildings.fun."), std::string::npos) << e.path();
}

// The folder is read-only: progress and city show as they were, nothing is written, and
// the player is told both.
TEST_F(DataFolderFaults, ReadOnlyFolderShowsEverythingAndSaysNothingIsSaved) {
    Result first = play(0, false);
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json store = first.state["store"];
    ASSERT_GT(store["highScore"].get<int>(), 0);
    for (const auto& e : fs::directory_iterator(data)) fs::permissions(e.path(), fs::perms::all);
    const std::string city = slurp(data / "buildings.fun"), prefs = slurp(data / "prefs.db");
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    Result r = play(1, true);
    fs::permissions(data, fs::perms::all);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.state.is_discarded()) << r.err;
    EXPECT_EQ(r.state["store"]["highScore"], store["highScore"]);
    EXPECT_EQ(r.state["store"]["firstMove"], 1) << "no first-move hint: not a fresh install";
    EXPECT_EQ(r.state["store"]["deathsN"], store["deathsN"].get<int>() + 1) << "this run counts, in memory";
    EXPECT_TRUE(built(r.state, 0));
    EXPECT_TRUE(built(r.state, 1));
    EXPECT_EQ(told(r.state),
              (std::vector<std::string>{"Your progress is not being saved: the data folder is read-only",
                                        "Your city could not be saved: the data folder is read-only"}));
    EXPECT_EQ(slurp(data / "buildings.fun"), city);
    EXPECT_EQ(slurp(data / "prefs.db"), prefs);
}

// The disk takes nothing (the temporary file leads to /dev/full): the building rises, the
// player is told, and the next start has the city as it was.
TEST_F(DataFolderFaults, FullDiskSaveIsToldAndTheCityOnDiskStays) {
    Result first = play(0, false);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string city = slurp(data / "buildings.fun");
    fs::create_symlink("/dev/full", data / "buildings.fun.tmp");

    Result r = play(1, false);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(told(r.state), std::vector<std::string>{"Your city could not be saved: the disk is full"});
    EXPECT_TRUE(built(r.state, 1));
    EXPECT_NE(r.err.find("Could not save the city"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(data / "buildings.fun"), city);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(DataFolderFaults, SecondCopyOnTheSameFolderIsRefused) {
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string d = data.string();
        execl(TOVIK_BINARY, TOVIK_BINARY, "--headless", "--frames", "100000000", "--data-dir", d.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // It holds the folder once its log is open.
    for (int i = 0; i < 600 && !fs::exists(data / "tovik.log"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const std::string err = (out / "stderr").string();
    const std::string second = "env SDL_AUDIODRIVER=dummy timeout 60 '" TOVIK_BINARY
                               "' --headless --frames 2 --data-dir '" +
                               data.string() + "' 2>'" + err + "'";
    int rc = std::system(second.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2);
    EXPECT_EQ(slurp(err), "Tovik's Tower is already running with the data folder " + data.string() + "\n");

    kill(first, SIGKILL);  // the lock goes with it, however it ends
    int status = 0;
    waitpid(first, &status, 0);
    rc = std::system(second.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(err);
}

}  // namespace
