#include "platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "platform/engine_context.h"
#include "platform/notice.h"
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
        {"coins", 1250},
        {"Coins", -1},  // keys are case-sensitive
        {"min", kMin},
        {"max", kMax},
        {"zero", 0},
        {"", 3},  // the empty key is a key like any other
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
        {"big", kMax, "5000000000"}, {"small", kMin, "-5000000000"},
        {"half", -2, "-2.5"},        {"huge", kMax, "not a 32-bit integer"},
        {"word", 0, "not a number"}, {"nothing", 0, "no value"},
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
    writeBytes(bad + "-wal", "its log");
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
    EXPECT_EQ(readBytes(bad + ".2"), damaged);  // byte for byte, beside the older copy
    EXPECT_EQ(readBytes(bad), "an older bad file");
    EXPECT_EQ(readBytes(bad + "-wal"), "its log");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.matching({"prefs.db.bad.2", GetParam().reason}).size(), 1u) << log.lines()[0];

    log.clear();
    SqliteStore again(path);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.getInt("coins"), 5);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(Damage{"RandomBytes",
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
                             [](const std::string& p) {
                                 execSql(p, "CREATE TABLE scores(name TEXT, points INTEGER);");
                             },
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

// Runs `check` in a child process that cannot write what root could: as nobody when this
// runs as root. The child's exit status is the check's; what it prints on failure shows.
void asAnotherUser(const std::function<bool()>& check) {
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            _exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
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
    const Case cases[] = {
        {"missing folder", dir.file("no/such/folder/prefs.db"), [] {}, "cannot open"},
        {"path is a folder", dir.file("folder.db"), [&] { fs::create_directory(dir.file("folder.db")); },
         "cannot open"},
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
}

// A damaged database in a folder the game may not write cannot be moved aside: it stays
// where it is, untouched, and the session keeps its values in memory.
TEST_F(KeyValueStoreTest, DamagedStoreThatCannotBeMovedIsLeftAlone) {
    const std::string garbage = "not a database, and it must stay where it is";
    writeBytes(path, garbage);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    asAnotherUser([&] {
        EngineContext session;
        ContextInUse inUse(session);
        SqliteStore s(path);
        s.setInt("coins", 3);
        const bool kept =
            !s.ok() && !s.readOnly() && s.getInt("coins") == 3 &&
            log.matching({path, "cannot rename"}).size() == 1 &&
            Notice::waiting() ==
                std::vector<std::string>{"Your progress could not be read and is not being saved this time"};
        if (!kept) std::fprintf(stderr, "%s\n", log.lines().empty() ? "no log" : log.lines()[0].c_str());
        return kept;
    });
    fs::permissions(dir.path(), fs::perms::all);
    EXPECT_EQ(readBytes(path), garbage);
    EXPECT_FALSE(fs::exists(bad));
}

// A healthy store in a folder (or a file) the game may not write: every value is there, the
// changes last for the session, the player is told once, and the file stays as it was.
TEST_F(KeyValueStoreTest, ReadOnlyStoreKeepsEveryValueAndHoldsChangesInMemory) {
    {
        SqliteStore s(path);
        s.setInt("money", 1234);
        s.setInt("highScore", 77);
        s.setInt("equipedSkin", 3);
    }
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string before = readBytes(path);
    struct Case {
        const char* name;
        fs::perms folder, file;
        const char* told;
    };
    const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"read-only folder", rx, r, "Your progress is not being saved: the data folder is read-only"},
        {"read-only file", fs::perms::all, r, "Your progress is not being saved: its file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(path, c.file);
        fs::permissions(dir.path(), c.folder);
        asAnotherUser([&] {
            EngineContext session;
            ContextInUse inUse(session);
            SqliteStore s(path);
            const bool values = s.readOnly() && !s.ok() && s.getInt("money") == 1234 &&
                                s.getInt("highScore") == 77 && s.all().size() == 3;
            s.setInt("money", 1300);
            s.setInt("money", 1400);
            const bool held = s.getInt("money") == 1400 && s.all().at("money") == 1400;
            const bool told = Notice::waiting() == std::vector<std::string>{c.told};
            if (!values || !held || !told)
                std::fprintf(stderr, "values %d held %d told %s\n", values, held,
                             Notice::waiting().empty() ? "nothing" : Notice::waiting()[0].c_str());
            return values && held && told;
        });
        fs::permissions(dir.path(), fs::perms::all);
        EXPECT_EQ(readBytes(path), before);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    SqliteStore s(path);
    EXPECT_EQ(s.getInt("money"), 1234);
}

// Another program's connection to a store, holding its write lock until let go.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path) {
        { SqliteStore(path).setInt("money", 1); }
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherProgram() { letGo(); }
    void letGo() {
        if (!db_) return;
        EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Another program holds the database's write lock: the first write waits a moment, later
// ones not at all, and every value reaches the file once the lock is let go.
TEST_F(KeyValueStoreTest, BusyStoreKeepsWritesForLaterWithoutFreezing) {
    OtherProgram other(path);
    SqliteStore s(path);
    ASSERT_TRUE(s.ok());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) s.setInt("money", 100 + i);
    s.setInt("diamonds", 7);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 21 writes, each of which waited the old two seconds, took 42 s; now one short wait.
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(s.getInt("money"), 119);
    EXPECT_EQ(s.unsavedCount(), 2u);
    EXPECT_EQ(log.matching({"cannot save 1 changed values", "kept and saved with a later write"}).size(), 1u);

    other.letGo();
    s.setInt("highScore", 5);  // saves what was held too
    EXPECT_EQ(s.unsavedCount(), 0u);
    SqliteStore again(path);
    EXPECT_EQ(again.getInt("money"), 119);
    EXPECT_EQ(again.getInt("diamonds"), 7);
    EXPECT_EQ(again.getInt("highScore"), 5);
}

// Still locked when the game ends: one more short wait at the close.
TEST_F(KeyValueStoreTest, HeldWritesAreSavedAtTheCloseIfTheLockIsGone) {
    OtherProgram other(path);
    {
        SqliteStore s(path);
        s.setInt("money", 2);
        EXPECT_EQ(s.unsavedCount(), 1u);
        other.letGo();
    }
    EXPECT_EQ(SqliteStore(path).getInt("money"), 2);
}

}  // namespace
}  // namespace eng
