#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

// SQLite's handles, declared here so that the members below name the global types.
struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Text keys to 32-bit signed integers; a key never written reads 0.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int32_t getInt(const std::string& key) = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    // Every key with its value, sorted by key (for --state dumps and tests).
    virtual std::map<std::string, int32_t> all() = 0;
};

class MemoryStore : public KeyValueStore {
public:
    int32_t getInt(const std::string& key) override;
    void setInt(const std::string& key, int32_t value) override;
    std::map<std::string, int32_t> all() override { return values_; }

private:
    std::map<std::string, int32_t> values_;
};

// SQLite file; each write is committed at once. A file that is not a sound database is
// moved aside as <path>.bad, .bad.2... (kept_aside.h), logged, and a new one started.
// A database that can be read but not written (a read-only folder or file) gives every
// value it holds, and keeps what changes in memory for the session; the player is told
// once that progress is not being saved (readOnly() is true, ok() false). If no database
// can be used at all, the store logs why and keeps its values in memory for the session
// (ok() is false). A database locked by another program is waited for at most once, a
// quarter of a second; a write it refuses is kept and saved with a later write (or when
// the store closes), so the frame never waits for it. Values read are cached; a stored
// value outside the 32-bit range reads back clamped, with a log line. Main thread only.
class SqliteStore : public KeyValueStore {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(const std::string& key) override;
    void setInt(const std::string& key, int32_t value) override;
    std::map<std::string, int32_t> all() override;
    // Values come from and go to the database file.
    bool ok() const { return db_ != nullptr; }
    // Values came from the file, which takes no changes this session.
    bool readOnly() const { return readOnly_; }
    // Changed values the file has not taken yet (the database is busy or failing).
    size_t unsavedCount() const { return unsaved_.size(); }

    static constexpr int kBusyWaitMs = 250;  // the longest the store waits for another program

private:
    enum class OpenResult { ok, damaged, failed };
    enum class Access { readWrite, readOnly, immutable };
    bool open(const std::string& path);
    OpenResult tryOpen(const std::string& path, Access access, std::string& why);
    bool keepReadOnly(const std::string& who, const std::string& why);
    void saveUnsaved();
    void close();
    int32_t readValue(const std::string& key, struct sqlite3_stmt* st, int column);
    struct sqlite3* db_ = nullptr;
    struct sqlite3_stmt* get_ = nullptr;
    struct sqlite3_stmt* set_ = nullptr;
    std::map<std::string, int32_t> cache_;
    std::set<std::string> absent_;            // keys known to be missing from the file
    std::map<std::string, int32_t> unsaved_;  // written but not yet taken by the file
    std::string path_;
    std::string lastError_;  // why the file last refused a write
    bool readOnly_ = false;
    bool writeFailing_ = false;  // a write failure is logged once until writes work again
};

// The store the game uses; set by the program (or a test fixture) before the scene loads.
// It belongs to the live engine (engine_context.h) and goes with it. With none set (or
// after setStore(nullptr)) it is a MemoryStore of the engine's own.
KeyValueStore& store();
void setStore(std::shared_ptr<KeyValueStore> s);

}  // namespace eng
