#include "saved/save_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "platform/platform_test_support.h"
#include "saved/nrbf_test_support.h"

namespace savetest {
namespace {

namespace fs = std::filesystem;

class SaveSystemTest : public ::testing::Test {
protected:
    SaveSystemTest() { eng::setDataDir(dir.path().string()); }
    ~SaveSystemTest() override { eng::setDataDir(""); }

    std::string file() const { return dir.file("buildings.fun"); }

    eng::test::TempDir dir;
    eng::test::LogCapture log;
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

TEST_F(SaveSystemTest, UnusableFileIsKeptAsBadWithTheReason) {
    writeFile(file() + ".bad", {'o', 'l', 'd'});
    OneLot wrongSlot;
    wrongSlot.pos = 8;
    const std::vector<uint8_t> bytes = wrongSlot.bytes();
    writeFile(file(), bytes);
    log.clear();

    EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(readFile(file() + ".bad"), bytes);  // the older .bad is replaced
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("holds the building of lot 8"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file() + ".bad"), std::string::npos) << lines[0];

    // Next start: no file, an empty city.
    log.clear();
    EXPECT_FALSE(SaveSystem::LoadBuildings(kStyles));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Save file not found in " + file()});
}

TEST_F(SaveSystemTest, StyleOutsideTheTablesIsUnusable) {
    SaveSystem::SaveBuildings(fullCity());  // styles 0..4
    EXPECT_TRUE(SaveSystem::LoadBuildings(5));
    log.clear();
    EXPECT_FALSE(SaveSystem::LoadBuildings(4));
    EXPECT_EQ(log.matching({"style 4", ".bad"}).size(), 1u);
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
