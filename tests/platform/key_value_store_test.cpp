#include "platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "platform/platform_test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file through a connection of the test's own, as another program would.
void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::LogCapture log;
    const std::string path = dir.file("prefs.db");
    const std::string bad = path + ".bad";
};

TEST_F(KeyValueStoreTest, MemoryStoreReadsMissingAsZeroAndListsSorted) {
    MemoryStore s;
    EXPECT_EQ(s.getInt("never"), 0);
    s.setInt("b", kMin);
    s.setInt("a", 7);
    s.setInt("a", -7);
    EXPECT_EQ(s.getInt("a"), -7);
    EXPECT_EQ(s.getInt("A"), 0);
    EXPECT_EQ(s.all(), (std::map<std::string, int32_t>{{"a", -7}, {"b", kMin}}));
}

TEST_F(KeyValueStoreTest, GlobalStoreIsAMemoryStoreUntilOneIsSet) {
    setStore(nullptr);  // whatever an earlier test set
    KeyValueStore& fallback = store();
    EXPECT_NE(dynamic_cast<MemoryStore*>(&fallback), nullptr);
    auto mine = std::make_shared<MemoryStore>();
    setStore(mine);
    EXPECT_EQ(&store(), mine.get());
    setStore(nullptr);
    EXPECT_EQ(&store(), &fallback);
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningTheFile) {
    const std::map<std::string, int32_t> values = {
        {"coins", 1250}, {"Coins", -1},  // keys are case-sensitive
        {"min", kMin},   {"max", kMax},
        {"zero", 0},     {"", 3},        // the empty key is a key like any other
        {"skin 2 \xc3\xa9t\xc3\xa9", 42},
    };
    {
        SqliteStore s(path);
        ASSERT_TRUE(s.ok());
        for (const auto& [k, v] : values) s.setInt(k, v);
        s.setInt("coins", 99);  // overwrite
        s.setInt("coins", 1250);
        EXPECT_EQ(s.getInt("missing"), 0);
    }
    SqliteStore s(path);
    ASSERT_TRUE(s.ok());
    for (const auto& [k, v] : values) EXPECT_EQ(s.getInt(k), v) << k;
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.all(), values);
    s.setInt("missing", 5);  // a key read as missing can still be written
    EXPECT_EQ(s.getInt("missing"), 5);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(bad));
}

TEST_F(KeyValueStoreTest, EachWriteSurvivesTheProcessBeingKilled) {
    EXPECT_EXIT(
        {
            SqliteStore s(path);
            s.setInt("diamonds", 17);
            s.setInt("highScore", kMax);
            raise(SIGKILL);  // no destructor, no close
        },
        ::testing::KilledBySignal(SIGKILL), "");
    SqliteStore s(path);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.getInt("diamonds"), 17);
    EXPECT_EQ(s.getInt("highScore"), kMax);
}

TEST_F(KeyValueStoreTest, OutOfRangeStoredValuesReadClampedWithALogLine) {
    execSql(path,
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER);"
            "INSERT INTO kv VALUES('big', 5000000000), ('small', -5000000000), ('half', -2.5),"
            "('huge', 1e300), ('word', 'abc'), ('nothing', NULL), ('fine', 12);");
    struct Case {
        const char* key;
        int32_t expected;
        const char* logged;  // nullptr: no line
    };
    const Case cases[] = {
        {"big", kMax, "5000000000"},  {"small", kMin, "-5000000000"}, {"half", -2, "-2.5"},
        {"huge", kMax, "not a 32-bit integer"}, {"word", 0, "not a number"}, {"nothing", 0, "no value"},
        {"fine", 12, nullptr},
    };
    SqliteStore s(path);
    ASSERT_TRUE(s.ok());
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(s.getInt(c.key), c.expected) << c.key;
        EXPECT_EQ(s.getInt(c.key), c.expected) << c.key;  // cached: logged once
        const size_t want = c.logged ? 1 : 0;
        EXPECT_EQ(log.matching({std::string("\"") + c.key + "\"", c.logged ? c.logged : ""}).size(), want)
            << c.key;
        EXPECT_EQ(log.lines().size(), want) << c.key;
    }
    EXPECT_EQ(s.all().at("big"), kMax);
    EXPECT_EQ(s.all().size(), std::size(cases));
    // Reading never rewrites the stored value.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'big'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(st, 0), 5000000000LL);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A file the store cannot use is kept as prefs.db.bad, the reason is logged, and a
// fresh database takes its place.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // a piece of the log line
};

class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndANewStoreWorks) {
    writeBytes(bad, "an older bad file");
    GetParam().make(path);
    const std::string damaged = readBytes(path);
    ASSERT_FALSE(damaged.empty());
    {
        SqliteStore s(path);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.getInt("coins"), 0);
        EXPECT_TRUE(s.all().empty());
        s.setInt("coins", 5);
    }
    EXPECT_EQ(readBytes(bad), damaged);  // replaces the older .bad, byte for byte
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.matching({"prefs.db.bad", GetParam().reason}).size(), 1u) << log.lines()[0];

    log.clear();
    SqliteStore again(path);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.getInt("coins"), 5);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        Damage{"RandomBytes",
               [](const std::string& p) {
                   std::mt19937 rng(7);
                   std::string bytes(8192, '\0');
                   for (char& c : bytes) c = char(rng());
                   writeBytes(p, bytes);
               },
               "not an SQLite database"},
        Damage{"TruncatedDatabase",
               [](const std::string& p) {
                   {
                       SqliteStore s(p);
                       for (int i = 0; i < 500; ++i) s.setInt("key" + std::to_string(i), i);
                   }
                   const auto size = fs::file_size(p);
                   ASSERT_GT(size, 8192u);
                   fs::resize_file(p, size / 2);
               },
               "damaged"},
        Damage{"WrongColumns",
               [](const std::string& p) {
                   execSql(p,
                           "CREATE TABLE kv(key TEXT, value TEXT, extra BLOB);"
                           "INSERT INTO kv VALUES('a', 'b', x'00');");
               },
               "wrong columns"},
        Damage{"OtherTableOnly",
               [](const std::string& p) { execSql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); },
               "no kv table"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, EmptyFileIsANewDatabaseNotDamage) {
    writeBytes(path, "");
    SqliteStore s(path);
    ASSERT_TRUE(s.ok());
    s.setInt("coins", 1);
    EXPECT_EQ(s.getInt("coins"), 1);
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_TRUE(log.lines().empty());
}

// When no database can be used, the game still starts: values live in memory for the
// session, and nothing on disk is touched.
TEST_F(KeyValueStoreTest, UnusableLocationFallsBackToMemory) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> setUp;
        const char* logged;
    };
    const std::string garbage = "not a database, and it must stay where it is";
    const Case cases[] = {
        {"missing folder", dir.file("no/such/folder/prefs.db"), [] {}, "cannot open"},
        {"path is a folder", dir.file("folder.db"), [&] { fs::create_directory(dir.file("folder.db")); },
         "cannot open"},
        {"cannot move aside", path,
         [&] {
             writeBytes(path, garbage);
             fs::create_directories(bad + "/keep");  // a non-empty folder blocks the rename
         },
         "cannot rename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.setUp();
        SqliteStore s(c.path);
        EXPECT_FALSE(s.ok());
        ASSERT_EQ(log.matching({c.path, c.logged}).size(), 1u);
        EXPECT_EQ(s.getInt("coins"), 0);
        s.setInt("coins", 3);
        EXPECT_EQ(s.getInt("coins"), 3);
        EXPECT_EQ(s.all(), (std::map<std::string, int32_t>{{"coins", 3}}));
    }
    EXPECT_EQ(readBytes(path), garbage);
    EXPECT_TRUE(fs::is_directory(bad + "/keep"));
}

}  // namespace
}  // namespace eng
