#include "saved/save_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "platform/engine_context.h"
#include "platform/main_thread_queue.h"
#include "platform/notice.h"
#include "platform/platform_test_support.h"
#include "saved/nrbf_test_support.h"
#include "support/misuse.h"

namespace savetest {
namespace {

namespace fs = std::filesystem;

// Each test is a session of its own (an engine context), with a data folder of its own.
class SaveSystemTest : public ::testing::Test {
protected:
    SaveSystemTest() { eng::setDataDir(dir.path().string()); }
    ~SaveSystemTest() override {
        SaveSystem::finishSaving();
        eng::MainThreadQueue::instance().discard();
        eng::setDataDir("");
    }

    std::string file() const { return dir.file("buildings.fun"); }
    // A new start of the game on the same folder.
    void restart() {
        SaveSystem::finishSaving();
        session = std::make_unique<Session>();
    }
    std::vector<std::string> told() {
        std::vector<std::string> all = eng::Notice::waiting();
        if (!eng::Notice::current().empty()) all.insert(all.begin(), eng::Notice::current());
        return all;
    }

    eng::test::TempDir dir;
    eng::test::LogCapture log;
    struct Session {
        eng::EngineContext context;
        eng::ContextInUse inUse{context};
    };
    std::unique_ptr<Session> session = std::make_unique<Session>();
};

TEST_F(SaveSystemTest, PathIsTheDataDirectoryPlusTheFileName) {
    EXPECT_EQ(SaveSystem::path(), dir.path().string() + "/buildings.fun");
}

TEST_F(SaveSystemTest, FirstLaunchFindsNoFile) {
    EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Save file not found in " + file()});
    EXPECT_FALSE(fs::exists(file() + ".bad"));
}

TEST_F(SaveSystemTest, SaveLogsThePathAndLoadsBack) {
    SaveSystem::SaveBuildings(oneLotCity());
    SaveSystem::finishSaving();
    EXPECT_EQ(log.lines(), std::vector<std::string>{file()});
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
    EXPECT_EQ(readFile(file()), readFile(fixtureDir() + "/one_lot.fun"));

    // A building placed over lot 3 replaces it; the other lots stay as they were.
    City city = oneLotCity();
    city[6] = makeBuilding(60, 9, 6, 2);
    SaveSystem::SaveBuildings(city);
    city[3] = makeBuilding(33, 1, 3, 3);
    SaveSystem::SaveBuildings(city);
    const std::optional<City> back = SaveSystem::LoadBuildings(kStyles);  // waits for the saves
    ASSERT_TRUE(back);
    EXPECT_EQ(dump(*back), dump(city));
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(SaveSystemTest, DamagedFileIsKeptAsideWithTheReasonAndTheCityStartsEmpty) {
    OneLot wrongSlot;
    wrongSlot.pos = 8;
    const std::vector<uint8_t> bytes = wrongSlot.bytes();
    writeFile(file(), bytes);
    log.clear();

    EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(readFile(file() + ".bad"), bytes);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("holds the building of lot 8"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file() + ".bad"), std::string::npos) << lines[0];
    EXPECT_EQ(told(),
              std::vector<std::string>{
                  "Your city file was damaged. It is kept as buildings.fun.bad and a new city begins."});
    EXPECT_FALSE(SaveSystem::savingOff());  // the copy is safe: a new city may be saved

    // Next start: no file, an empty city.
    restart();
    log.clear();
    EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Save file not found in " + file()});
    EXPECT_TRUE(told().empty());
}

// Each damaged file of seven starts is kept under a new name; the five newest stay.
TEST_F(SaveSystemTest, DamagedFilesNeverReplaceAnEarlierCopy) {
    writeFile(file() + ".bad-journal", {'j'});  // belongs to a copy of an earlier start, the first
    for (int start = 1; start <= 7; ++start) {
        restart();
        writeFile(file(), {'d', 'a', 'm', 'a', 'g', 'e', 'd', uint8_t('0' + start)});
        EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    }
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir.path())) kept.push_back(e.path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"buildings.fun.bad.4", "buildings.fun.bad.5", "buildings.fun.bad.6",
                                        "buildings.fun.bad.7", "buildings.fun.bad.8"}));
    EXPECT_EQ(readFile(file() + ".bad.8").back(), '7');
    EXPECT_EQ(readFile(file() + ".bad.4").back(), '3');
}

// A healthy city the game cannot open (here a folder in its place, or a file of
// another user's that it may not read) is never moved, nor written over.
TEST_F(SaveSystemTest, FileThatCannotBeOpenedIsLeftAndSavingIsOff) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const std::vector<uint8_t> city = writeCity(fullCity());
    std::vector<Case> cases = {
        {"a folder", [&] { fs::create_directories(file() + "/inside"); }, "it is a folder"},
    };
    if (geteuid() != 0)
        cases.push_back({"no permission",
                         [&] {
                             writeFile(file(), city);
                             fs::permissions(file(), fs::perms::none);
                         },
                         "permission denied"});
    else
        std::printf(
            "[ NOTE ] running as root, who reads every file: the permission case runs in ProgramTest\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        c.make();
        log.clear();
        EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
        EXPECT_TRUE(SaveSystem::savingOff());
        EXPECT_EQ(log.matching({file(), "left as it is", "not saved this session"}).size(), 1u);
        EXPECT_EQ(told(), std::vector<std::string>{std::string("Your city could not be opened: ") + c.reason +
                                                   ". Saving the city is off until the next start."});
        // A placement stays for the session (a reload between runs finds it) but is not written.
        SaveSystem::SaveBuildings(oneLotCity());
        SaveSystem::finishSaving();
        const std::optional<City> back = SaveSystem::LoadBuildings(kStyles);
        ASSERT_TRUE(back);
        EXPECT_EQ(dump(*back), dump(oneLotCity()));
        EXPECT_EQ(told().size(), 1u);  // told once
        EXPECT_FALSE(fs::exists(file() + ".bad"));
        EXPECT_FALSE(fs::exists(file() + ".tmp"));
        fs::permissions(file(), fs::perms::owner_all);
        if (fs::is_regular_file(file())) {
            EXPECT_EQ(readFile(file()), city);
        }
        fs::remove_all(file());
    }
}

// The folder's path is as long as paths go, so the copy's name is one character too many.
TEST_F(SaveSystemTest, DamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    eng::setDataDir(eng::test::deepestFolderFor(dir.path(), "buildings.fun"));
    ASSERT_EQ(SaveSystem::path().size(), size_t(PATH_MAX - 1));
    writeFile(SaveSystem::path(), {'j', 'u', 'n', 'k'});

    EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    EXPECT_TRUE(SaveSystem::savingOff());
    EXPECT_EQ(log.matching({"cannot be used", "nor moved to", "not saved this session"}).size(), 1u);
    EXPECT_EQ(told(), std::vector<std::string>{
                          "Your city file is damaged and could not be set aside. Saving the city "
                          "is off until the next start."});
    SaveSystem::SaveBuildings(fullCity());
    SaveSystem::finishSaving();
    EXPECT_EQ(readFile(SaveSystem::path()), (std::vector<uint8_t>{'j', 'u', 'n', 'k'}));
}

// The next start after all this finds the city it left, told nothing.
TEST_F(SaveSystemTest, FailedSaveIsToldOnceAndTheNextSaveWritesTheWholeCity) {
    SaveSystem::SaveBuildings(oneLotCity());
    SaveSystem::finishSaving();
    const std::vector<uint8_t> before = readFile(file());
    fs::create_symlink("/dev/full", file() + ".tmp");  // the disk takes nothing
    log.clear();

    City city = oneLotCity();
    city[6] = makeBuilding(60, 9, 6, 2);
    SaveSystem::SaveBuildings(city);
    SaveSystem::finishSaving();
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(log.matching({"Could not save the city", file(), "No space left on device"}).size(), 1u);
    EXPECT_EQ(told(), std::vector<std::string>{"Your city could not be saved: the disk is full"});
    city[7] = makeBuilding(70, 3, 7, 1);
    SaveSystem::SaveBuildings(city);
    SaveSystem::finishSaving();
    EXPECT_EQ(told().size(), 1u);  // once a session
    // A reload between runs keeps the city as placed.
    std::optional<City> back = SaveSystem::LoadBuildings(kStyles);
    ASSERT_TRUE(back);
    EXPECT_EQ(dump(*back), dump(city));

    // The disk has room again: the next placement writes everything.
    fs::remove(file() + ".tmp");
    city[8] = makeBuilding(80, 2, 8, 0);
    SaveSystem::SaveBuildings(city);
    restart();
    back = SaveSystem::LoadBuildings(kStyles);
    ASSERT_TRUE(back);
    EXPECT_EQ(dump(*back), dump(city));
    EXPECT_TRUE(told().empty());
}

TEST_F(SaveSystemTest, StyleOutsideTheTablesIsUnusable) {
    SaveSystem::SaveBuildings(fullCity());  // styles 0..4
    EXPECT_TRUE(SaveSystem::LoadBuildings(5));
    log.clear();
    EXPECT_FALSE(SaveSystem::LoadBuildings(4));
    EXPECT_EQ(log.matching({"style 4", ".bad"}).size(), 1u);
}

using SaveSystemDeathTest = SaveSystemTest;

TEST_F(SaveSystemDeathTest, ACityNoFileCouldHoldIsKeptForTheSessionAndTheFileAsItWas) {
    SaveSystem::SaveBuildings(oneLotCity());
    SaveSystem::finishSaving();
    const auto before = readFile(file());
    struct Case {
        City city;
        const char* why;
    } cases[] = {
        {oneLotCity(), "lot 6: holds the building of lot 5"},
        {oneLotCity(), "lot 2: its building has no floors"},
    };
    cases[0].city[6] = makeBuilding(60, 9, 5, 2);
    cases[1].city[2] = makeBuilding(20, 0, 2, 1);
    for (const Case& c : cases)
        expectMisuse([&] { SaveSystem::SaveBuildings(c.city); },
                     "a city that no file could hold is not saved over " + file() + " (" + c.why + ")",
                     [&] {
                         SaveSystem::finishSaving();
                         EXPECT_EQ(readFile(file()), before);
                         std::optional<City> kept = SaveSystem::LoadBuildings(kStyles);  // as placed
                         ASSERT_TRUE(kept);
                         EXPECT_EQ(*kept, c.city);
                     });
}

TEST_F(SaveSystemTest, FailedWriteLeavesTheOldFile) {
    SaveSystem::SaveBuildings(oneLotCity());
    SaveSystem::finishSaving();
    const std::vector<uint8_t> before = readFile(file());
    fs::create_directory(file() + ".tmp");  // the temporary file cannot be created
    log.clear();

    SaveSystem::SaveBuildings(fullCity());
    SaveSystem::finishSaving();
    EXPECT_EQ(readFile(file()), before);
    ASSERT_EQ(log.matching({"Could not save the city", file()}).size(), 1u);
    fs::remove(file() + ".tmp");
    restart();
    const std::optional<City> back = SaveSystem::LoadBuildings(kStyles);
    ASSERT_TRUE(back);
    EXPECT_EQ(dump(*back), dump(oneLotCity()));
}

// A crash after the temporary file was (partly) written and before the rename.
TEST_F(SaveSystemTest, LeftoverTemporaryFileIsIgnored) {
    SaveSystem::SaveBuildings(oneLotCity());
    SaveSystem::finishSaving();
    std::vector<uint8_t> half = writeCity(fullCity());
    half.resize(half.size() / 2);
    writeFile(file() + ".tmp", half);

    const std::optional<City> back = SaveSystem::LoadBuildings(kStyles);
    ASSERT_TRUE(back);
    EXPECT_EQ(dump(*back), dump(oneLotCity()));
    SaveSystem::SaveBuildings(fullCity());
    SaveSystem::finishSaving();
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
    const std::optional<City> after = SaveSystem::LoadBuildings(kStyles);
    ASSERT_TRUE(after);
    EXPECT_EQ(dump(*after), dump(fullCity()));
}

// A process saving two cities in turn is killed, half the time as soon as its temporary
// file appears and half the time after a delay; the file it leaves is always one of the
// two cities, whole.
TEST_F(SaveSystemTest, KilledSaveLeavesTheOldOrTheNewCity) {
    City big{};
    for (int k = 0; k < kCityLots; ++k) big[k] = makeBuilding(k, 3000, k, k % kStyles);
    const City small = oneLotCity();
    SaveSystem::SaveBuildings(small);
    SaveSystem::finishSaving();
    const std::string bigDump = dump(big), smallDump = dump(small);
    const std::string tmp = file() + ".tmp";

    int killedBeforeRename = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                SaveSystem::SaveBuildings(big);
                SaveSystem::finishSaving();
                SaveSystem::SaveBuildings(small);
                SaveSystem::finishSaving();
            }
        }
        if (round % 2 == 0) {
            for (int spin = 0; spin < 200000 && !fs::exists(tmp); ++spin) {
            }
        } else {
            usleep(static_cast<useconds_t>(1000 + round * 1500));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (fs::exists(tmp)) ++killedBeforeRename;

        const std::optional<City> back = SaveSystem::LoadBuildings(kStyles);
        ASSERT_TRUE(back) << "round " << round;
        const std::string got = dump(*back);
        EXPECT_TRUE(got == bigDump || got == smallDump) << "round " << round;
    }
    EXPECT_TRUE(log.matching({".bad"}).empty());
    EXPECT_GT(killedBeforeRename, 0);  // the kills did land between the write and the rename
}

}  // namespace
}  // namespace savetest
