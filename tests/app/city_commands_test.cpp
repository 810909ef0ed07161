// `tovik --export-city` and `tovik --import-city`, run as a player would: a city made by the
// game goes out and comes back byte for byte, the serializer's own files come in and show
// in the game, and a file the reader cannot use changes nothing in the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/data_dir_lock.h"
#include "platform/platform_test_support.h"

namespace {

namespace fs = std::filesystem;

// Returns an empty string both for a file that cannot be opened and for an empty one. Two missing
// files would therefore compare equal, which is why the round-trip test first asserts that the
// city is not empty.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kSource = TOVIK_SOURCE_DIR;
const std::string kNrbf = kSource + "/tests/fixtures/nrbf/";
const std::string kTransfer = kSource + "/tests/fixtures/city_transfer/";

// Every file below a folder with its bytes ("" for a folder); empty when it is missing.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::exists(folder, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? slurp(e.path()) : "";
    return files;
}

// Each command is a separate process of the built program, so a test passes state from one step to
// the next through files alone: the data folder it names and the city files in `dir`.
class CityCommands : public ::testing::Test {
protected:
    struct Result {
        int status = -1;
        std::string out, err;
    };
    // The arguments are pasted into a shell command line, so callers put single quotes around
    // paths, and a path must not contain one itself. Each call overwrites the same stdout and
    // stderr files, so their text is copied into the Result before returning.
    Result tovik(const std::string& args) {
        const std::string out = dir.file("stdout"), err = dir.file("stderr");
        const std::string cmd = "SDL_AUDIODRIVER=dummy timeout 120 '" TOVIK_BINARY "' " + args + " >'" + out +
                                "' 2>'" + err + "'";
        const int rc = std::system(cmd.c_str());
        Result r;
        // When `timeout` cuts a run off at 120 seconds it exits with 124, so a hang shows up as
        // that status. The -1 is left for a shell that did not exit normally.
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    Result exportTo(const fs::path& data, const std::string& file) {
        return tovik("--export-city '" + file + "' --data-dir '" + data.string() + "'");
    }
    Result importFrom(const fs::path& data, const std::string& file) {
        return tovik("--import-city '" + file + "' --data-dir '" + data.string() + "'");
    }
    // A headless run on the folder; its --state.
    nlohmann::json play(const fs::path& data, const std::string& script) {
        const std::string path = dir.file("script.txt"), state = dir.file("state.json");
        // The temporary stream is closed at the end of this statement, so the script is flushed to
        // disk before the program starts to read it.
        std::ofstream(path) << script;
        Result r = tovik("--headless --seed 7 --data-dir '" + data.string() + "' --script '" + path +
                         "' --state '" + state + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        // With exceptions turned off, a missing or broken state file gives a discarded value
        // instead of throwing out of the test.
        return nlohmann::json::parse(slurp(state), nullptr, false);
    }
    // Counts the lots that hold something; an empty lot is a null in the array, so the array's
    // length says nothing about the buildings.
    static int built(const nlohmann::json& state) {
        int n = 0;
        for (const auto& slot : state["game"]["buildings"]) n += slot.is_null() ? 0 : 1;
        return n;
    }
    // The first newline must also be the last character. "ok\n" passes with 1 == 3 - 1, "a\nb\n"
    // fails with 1 against 3, and text without a newline fails because npos is not its last index.
    // The ASSERT leaves just this helper, so the calling test carries on.
    static void oneLine(const std::string& text) {
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    }

    eng::test::TempDir dir;
};

TEST_F(CityCommands, ACityMadeInTheGameGoesOutAndComesBackByteForByte) {
    const fs::path home = dir.path() / "home", away = dir.path() / "away";
    // A run of three floors whose building goes on lot 2.
    play(home,
         "press startGame\ncut 1\ncut perfect\ncut 0.3\nwait 400\npress buyBuilding\nwait 30\ntapat Lot2\n"
         "wait 60\n");
    const std::string city = slurp(home / "buildings.fun");
    ASSERT_FALSE(city.empty());

    Result out = exportTo(home, dir.file("city.fun"));
    ASSERT_EQ(out.status, 0) << out.err;
    oneLine(out.out);
    EXPECT_NE(out.out.find("a city of 1 building"), std::string::npos) << out.out;
    // Compared as bytes with what the game itself saved, so an export that parsed and rewrote the
    // city with any difference would fail.
    EXPECT_EQ(slurp(dir.file("city.fun")), city);

    // `away` has not been used yet, so this import also has to cope with a data folder that does
    // not exist.
    Result in = importFrom(away, dir.file("city.fun"));
    ASSERT_EQ(in.status, 0) << in.err;
    oneLine(in.out);
    EXPECT_NE(in.out.find("Imported 1 building from"), std::string::npos) << in.out;
    EXPECT_TRUE(in.err.empty()) << in.err;
    EXPECT_EQ(slurp(away / "buildings.fun"), city);
    EXPECT_EQ(slurp(away / "buildings.fun.before-import"), slurp(kNrbf + "empty.fun"))
        << "a fresh folder had ten empty lots";
    ASSERT_EQ(exportTo(away, dir.file("again.fun")).status, 0);
    EXPECT_EQ(slurp(dir.file("again.fun")), city);
    const nlohmann::json state = play(away, "wait 5\n");
    EXPECT_EQ(built(state), 1);
    // Index 2 is the lot the script tapped as Lot2, so this checks the place of the building as
    // well as the count of one.
    EXPECT_FALSE(state["game"]["buildings"][2].is_null());

    // Imported over a city: that city is what is kept.
    ASSERT_EQ(importFrom(away, kNrbf + "one_lot.fun").status, 0);
    // The backup made by the first import, ten empty lots, has been replaced: the file holds the
    // city that the latest import pushed out, not the oldest one.
    EXPECT_EQ(slurp(away / "buildings.fun.before-import"), city);
    EXPECT_EQ(slurp(away / "buildings.fun"), slurp(kNrbf + "one_lot.fun")) << "saved as the game writes it";
}

TEST_F(CityCommands, AFreshFolderExportsTenEmptyLots) {
    const fs::path fresh = dir.path() / "fresh";
    Result r = exportTo(fresh, dir.file("empty.fun"));
    ASSERT_EQ(r.status, 0) << r.err;
    oneLine(r.out);
    EXPECT_NE(r.out.find("an empty city"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(dir.file("empty.fun")), slurp(kNrbf + "empty.fun"));
    // Exporting reads the folder and must not save a city into it, even when there was none to
    // read.
    EXPECT_FALSE(fs::exists(fresh / "buildings.fun"));
    // The target's parent folder does not exist, so the write fails. That is status 1, while a
    // city file refused on import gives 2.
    r = tovik("--export-city '" + dir.file("nowhere/city.fun") + "' --data-dir '" + fresh.string() + "'");
    EXPECT_EQ(r.status, 1);
    oneLine(r.err);
}

TEST_F(CityCommands, TheSerializersWholeCityComesInWithItsSecondDistrict) {
    const fs::path data = dir.path() / "data";
    Result r = importFrom(data, kTransfer + "both_districts.fun");
    ASSERT_EQ(r.status, 0) << r.err;
    oneLine(r.out);
    EXPECT_NE(r.out.find("Imported 10 buildings"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the second district is open"), std::string::npos) << r.out;
    // A new process reads the folder, so the ten buildings and the open district must have been
    // saved, not just reported by the import.
    const nlohmann::json state = play(data, "wait 5\n");
    EXPECT_EQ(built(state), 10);
    EXPECT_EQ(state["game"]["city1"], true);
    EXPECT_EQ(state["store"]["city1"], 1);
    // Saved by the game's writer, which gives the same stream under the game's library name.
    ASSERT_EQ(exportTo(data, dir.file("out.fun")).status, 0);
    // The round trip goes through a second folder and compares two streams from the game's own
    // writer. The fixture's bytes could not serve here, since its library name differs.
    ASSERT_EQ(importFrom(dir.path() / "other", dir.file("out.fun")).status, 0);
    EXPECT_EQ(slurp(dir.path() / "other" / "buildings.fun"), slurp(dir.file("out.fun")));
}

TEST_F(CityCommands, AFileTheReaderCannotUseExits2AndChangesNothing) {
    const std::string city = slurp(kNrbf + "one_lot.fun");
    std::ofstream(dir.file("truncated.fun"), std::ios::binary) << city.substr(0, city.size() / 2);
    std::string bad = city;
    // Overwrites eight bytes starting at offset 96 and leaves the length unchanged, so this file
    // is damaged without also being truncated. The fixture must be at least 96 bytes long, or
    // replace throws.
    bad.replace(0x60, 8, 8, '\xEE');
    std::ofstream(dir.file("damaged.fun"), std::ios::binary) << bad;
    std::ofstream(dir.file("empty.fun"), std::ios::binary) << "";
    const struct {
        std::string file, says;
    } refused[] = {
        {dir.file("damaged.fun"), ""},
        {dir.file("truncated.fun"), ""},
        {dir.file("empty.fun"), "the file is empty"},
        {dir.file("missing.fun"), "No such file"},
        {kTransfer + "one_building.fun", "not an array of Building"},
        {kTransfer + "five_lots.fun", "5 lots instead of 10"},
        {kNrbf + "full.fun", "style 4 is outside 0..3"},
    };
    // A folder that holds a city, and one that does not exist yet.
    const fs::path lived = dir.path() / "lived", none = dir.path() / "none";
    ASSERT_EQ(importFrom(lived, kTransfer + "both_districts.fun").status, 0);
    // Taken once, before the loop, so a change left by any refused file also shows in the checks
    // after the later ones.
    const auto before = snapshot(lived);
    for (const auto& r : refused) {
        for (const fs::path& data : {lived, none}) {
            SCOPED_TRACE(r.file + " into " + data.string());
            Result got = importFrom(data, r.file);
            EXPECT_EQ(got.status, 2);
            oneLine(got.err);
            EXPECT_NE(got.err.find("is no city the game can use: "), std::string::npos) << got.err;
            EXPECT_NE(got.err.find(r.says), std::string::npos) << got.err;
            EXPECT_NE(got.err.find("nothing was changed"), std::string::npos) << got.err;
            EXPECT_TRUE(got.out.empty()) << got.out;
        }
        EXPECT_EQ(snapshot(lived), before);
        // A refused file must not even create the data folder, so the file has to be judged before
        // anything is made on disk.
        EXPECT_FALSE(fs::exists(none));
    }
}

TEST_F(CityCommands, AnImportWaitsForTheGameToLetGoOfTheFolder) {
    const fs::path data = dir.path() / "data";
    ASSERT_EQ(importFrom(data, kNrbf + "one_lot.fun").status, 0);
    // Taken before the lock is acquired, so the final comparison requires that neither the lock
    // nor the refused import adds, removes or alters a file.
    const auto before = snapshot(data);
    // The test process holds the lock while the import runs in a process of its own, so the
    // refusal has to work between processes.
    eng::DataDirLock running;  // a game playing on the folder
    ASSERT_EQ(running.acquire(data.string()), eng::DataDirLock::Result::held);
    Result r = importFrom(data, kTransfer + "both_districts.fun");
    EXPECT_EQ(r.status, 2);
    oneLine(r.err);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(data), before);
}

TEST_F(CityCommands, TheCityOptionsAreInTheHelpAndTakeOnlyTheDataFolder) {
    Result help = tovik("--help");
    for (const char* piece : {"--export-city FILE", "--import-city FILE", "buildings.fun.before-import"})
        EXPECT_NE(help.out.find(piece), std::string::npos) << piece;
    // These runs name no data folder. Status 2 is also what a refused city file gives, so the
    // message is what proves that the option itself was turned down.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--export-city", "--export-city needs a value"},
        {"--import-city ''", "is not a file name"},
        {"--import-city a.fun --headless", "--import-city takes no --headless"},
        {"--export-city a.fun --seed 3", "--export-city takes no --seed"},
        {"--export-city a.fun --import-city b.fun", "--export-city takes no --import-city"},
    };
    for (const auto& c : cases) {
        Result r = tovik(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << " said: " << r.err;
    }
}

}  // namespace
