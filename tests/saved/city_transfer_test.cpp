// The city taken out of the data folder and brought into it: the saved file as it goes
// out, files from elsewhere as they come in (the platform serializer's own among them) and
// the copy an import keeps of the city it replaces.
#include "saved/city_transfer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "platform/platform_test_support.h"
#include "saved/nrbf_test_support.h"
#include "saved/nrbf_writer.h"
#include "saved/save_system.h"

namespace savetest {
namespace {

namespace fs = std::filesystem;

// The styles the game draws (a fifth style is one it cannot show).
constexpr int kGameStyles = 4;

std::string transferDir() { return std::string(TOVIK_SOURCE_DIR) + "/tests/fixtures/city_transfer"; }

// The city of both_districts.fun, built by the rule of TowerCity.cs.
City bothDistrictsCity() {
    const int counts[kCityLots] = {12, 3, 25, 8, 40, 6, 18, 30, 2, 15};
    City c{};
    for (int k = 0; k < kCityLots; ++k) {
        const int seed = k * 10 + 1;
        auto b = std::make_shared<Building>();
        b->blocks = std::make_shared<FloorList>();
        // Both coordinates are exact binary fractions, so floats hold them without rounding and
        // the dumps can match to the digit. The first floor of lot 0 has seed 1: 17.5 - 1 * 1.25 =
        // 16.25 and (3 % 5 - 2) / 16 = 0.0625.
        for (int i = 0; i < counts[k]; ++i)
            b->blocks->add({17.5f - float((seed + i) % 8) * 1.25f, float((seed * 3 + i) % 5 - 2) / 16.f});
        b->pos = k;
        b->style = k % 4;
        c[k] = b;
    }
    return c;
}

// Overwrites the eight bytes at 0x60 to 0x67 and keeps the length, so a refusal comes from the
// content and not from a short file. The vector is taken by value, which leaves the caller's bytes
// whole for later comparison; shorter input is changed only as far as it reaches.
std::vector<uint8_t> damaged(std::vector<uint8_t> bytes) {
    for (size_t i = 0x60; i < 0x68 && i < bytes.size(); ++i) bytes[i] = 0xEE;
    return bytes;
}

class CityTransferTest : public ::testing::Test {
protected:
    CityTransferTest() { eng::setDataDir(dir.file("data")); }
    // The body runs before dir is destroyed, so finishSaving is called while the temporary folder
    // is still there.
    ~CityTransferTest() override { SaveSystem::finishSaving(); }
    std::string saved() const { return dir.file("data/buildings.fun"); }

    eng::test::TempDir dir;
    eng::test::LogCapture log;
};

TEST_F(CityTransferTest, SavedFileGoesOutByteForByteAndANeverSavedCityAsTenEmptyLots) {
    std::vector<uint8_t> bytes;
    // Starting from oneLotCity() and not an empty city means that the count of 0 below must come
    // from savedFile replacing it.
    City city = oneLotCity();
    std::string why;
    ASSERT_TRUE(CityTransfer::savedFile(kGameStyles, bytes, city, why)) << why;
    EXPECT_EQ(bytes, readFile(fixtureDir() + "/empty.fun")) << "ten empty lots, as the game writes them";
    EXPECT_EQ(CityTransfer::buildingCount(city), 0);
    EXPECT_FALSE(fs::exists(saved())) << "nothing is written for it";

    const std::vector<uint8_t> spare = readFile(fixtureDir() + "/spare.fun");  // not our writer's encoding
    writeFile(saved(), spare);
    ASSERT_TRUE(CityTransfer::savedFile(kGameStyles, bytes, city, why)) << why;
    // These must be the file's own bytes: reading the city and writing it again would give another
    // encoding and fail here.
    EXPECT_EQ(bytes, spare);
    EXPECT_EQ(CityTransfer::buildingCount(city), 2);
    EXPECT_TRUE(CityTransfer::usesSecondDistrict(city)) << "lot 9 is built";

    writeFile(saved(), damaged(spare));
    EXPECT_FALSE(CityTransfer::savedFile(kGameStyles, bytes, city, why));
    EXPECT_FALSE(why.empty());
}

TEST_F(CityTransferTest, FilesComeInThroughTheReaderOrAreRefusedWithTheReason) {
    const CityReadResult whole = CityTransfer::readFile(transferDir() + "/both_districts.fun", kGameStyles);
    ASSERT_TRUE(whole.ok()) << whole.error;
    // A City holds its buildings through shared pointers, so the dumps are compared to match
    // contents and not addresses.
    EXPECT_EQ(dump(*whole.city), dump(bothDistrictsCity())) << "another library name, read all the same";
    EXPECT_EQ(CityTransfer::buildingCount(*whole.city), 10);
    const CityReadResult one = CityTransfer::readFile(fixtureDir() + "/one_lot.fun", kGameStyles);
    ASSERT_TRUE(one.ok()) << one.error;
    EXPECT_EQ(dump(*one.city), dump(oneLotCity()));
    EXPECT_FALSE(CityTransfer::usesSecondDistrict(*one.city));

    const std::vector<uint8_t> city = readFile(fixtureDir() + "/one_lot.fun");
    writeFile(dir.file("truncated.fun"),
              std::vector<uint8_t>(city.begin(), city.begin() + long(city.size() / 2)));
    writeFile(dir.file("damaged.fun"), damaged(city));
    writeFile(dir.file("empty.fun"), {});
    fs::create_directories(dir.file("folder.fun"));
    // Each row pairs a file with words its refusal must contain. They fail at different stages:
    // files that cannot be opened or parsed, readable files of the wrong shape, such as five lots,
    // and a city whose style 4 lies outside the four styles passed in, 0 to 3.
    const struct {
        std::string file, says;
    } refused[] = {
        {dir.file("truncated.fun"), ""},
        {dir.file("damaged.fun"), ""},
        {dir.file("empty.fun"), "the file is empty"},
        {dir.file("missing.fun"), "No such file"},
        {dir.file("folder.fun"), "it is a folder"},
        {transferDir() + "/one_building.fun", "not an array of Building"},
        {transferDir() + "/five_lots.fun", "5 lots instead of 10"},
        {fixtureDir() + "/full.fun", "style 4 is outside 0..3"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file);
        const CityReadResult got = CityTransfer::readFile(r.file, kGameStyles);
        EXPECT_FALSE(got.ok());
        EXPECT_FALSE(got.error.empty());
        EXPECT_EQ(got.error.find('\n'), std::string::npos) << "one line: " << got.error;
        EXPECT_NE(got.error.find(r.says), std::string::npos) << got.error;
    }
}

// The steps build on each other: each successful keepBeforeImport replaces the copy left by the
// one before, and the failing call at the end is checked against the third copy.
TEST_F(CityTransferTest, AnImportKeepsTheCityItReplacesAndOnlyTheLatest) {
    const std::string kept = dir.file("data/buildings.fun.before-import");
    EXPECT_EQ(CityTransfer::beforeImportPath(), kept);
    std::string why;
    ASSERT_TRUE(CityTransfer::keepBeforeImport(why)) << why;
    EXPECT_EQ(readFile(kept), writeCity(City{})) << "no city saved: ten empty lots";

    const std::vector<uint8_t> spare = readFile(fixtureDir() + "/spare.fun");
    writeFile(saved(), spare);
    ASSERT_TRUE(CityTransfer::keepBeforeImport(why)) << why;
    EXPECT_EQ(readFile(kept), spare) << "byte for byte, in place of the earlier copy";
    EXPECT_EQ(readFile(saved()), spare) << "the city itself is left alone";
    // The copy is made of raw bytes without judging them, so a city that savedFile refuses is
    // still kept.
    writeFile(saved(), damaged(spare));
    ASSERT_TRUE(CityTransfer::keepBeforeImport(why)) << why;
    EXPECT_EQ(readFile(kept), damaged(spare)) << "a damaged city is kept as it is";
    EXPECT_FALSE(fs::exists(kept + ".tmp"));

    // A folder under the saved file's name makes the read fail. The file has to go first, because
    // create_directories cannot make a folder where a file stands.
    fs::remove(saved());
    fs::create_directories(saved());
    EXPECT_FALSE(CityTransfer::keepBeforeImport(why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
    EXPECT_EQ(readFile(kept), damaged(spare)) << "the last copy stays";
}

// The files of tests/fixtures/city_transfer are what the serializer writes: the fixture
// program, compiled here, writes them again. Skipped where mono is not installed.
TEST(CityTransferMonoTest, FixturesAreWhatTheSerializerWrites) {
    // Both tools are needed, mcs to compile and mono to run; the shell's status is non-zero when
    // either lookup fails.
    if (std::system("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "mono or mcs is not installed (apt-get install mono-mcs mono-runtime)";
    eng::test::TempDir dir;
    const std::string exe = dir.file("TowerCity.exe"), out = dir.file("files");
    // The && runs the program only after a successful compile, so one status covers both steps.
    const std::string build = "mcs -out:'" + exe + "' '" + transferDir() +
                              "/TowerCity.cs' >/dev/null 2>&1 && mono '" + exe + "' write '" + out +
                              "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    // The loop compares only what the program wrote, so it is this count that catches an output
    // folder with too few files.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(readFile(entry.path().string()),
                  readFile(transferDir() + "/" + entry.path().filename().string()));
        ++files;
    }
    EXPECT_EQ(files, 3);
}

}  // namespace
}  // namespace savetest
