#include "platform/key_value_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine_context.h"
#include "platform/kept_aside.h"
#include "platform/log.h"
#include "platform/notice.h"

namespace eng {

// ---- MemoryStore ----

int32_t MemoryStore::getInt(const std::string& key) {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::setInt(const std::string& key, int32_t value) { values_[key] = value; }

// ---- SqliteStore ----

namespace {

namespace fs = std::filesystem;

// The companions SQLite keeps beside a database. The journal and the WAL carry data
// that belongs to that one file, so they travel with it when it is moved aside;
// the shared-memory index is rebuilt from the WAL and is simply dropped.
constexpr const char* kCarriedCompanions[] = {"-wal", "-journal"};
constexpr const char* kDroppedCompanion = "-shm";

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errorText(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return msg ? std::string(msg) : std::string(sqlite3_errstr(rc));
}

std::string columnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(st, column)));
}

// Moves a damaged database and its journal/WAL aside under a name no earlier copy has
// (kept_aside.h). Leaves nothing of the old file at <path> that a new database could pick up.
bool moveAside(const std::string& path, std::string& bad, std::string& why) {
    bad = keptAsideName(path);
    std::error_code ec;
    fs::rename(path, bad, ec);
    if (ec) {
        why = "cannot rename it to " + bad + " (" + ec.message() + ")";
        return false;
    }
    for (const char* c : kCarriedCompanions) {
        const std::string from = path + c;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, bad + c, ec);
        if (ec) fs::remove(from, ec);
        if (ec) {
            // A stale journal or WAL would be replayed into the new database.
            why = "cannot move " + from + " out of the way (" + ec.message() + ")";
            return false;
        }
    }
    fs::remove(path + kDroppedCompanion, ec);
    pruneKeptAside(path);
    return true;
}

// "file:" URI of a path, for the open flags that only URIs carry.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789abcdef";
            uri += '%';
            uri += hex[(unsigned char)c >> 4];
            uri += hex[(unsigned char)c & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Why the store cannot keep what changes, in the player's words.
std::string readOnlyReason(const std::string& path) {
    const std::string folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
    return ::access(folder.c_str(), W_OK) != 0 ? "the data folder is read-only" : "its file is read-only";
}

struct Column {
    std::string name, type;
    int pk = 0;
};

}  // namespace

SqliteStore::SqliteStore(const std::string& path) { open(path); }

SqliteStore::~SqliteStore() {
    if (db_ && !unsaved_.empty()) {
        sqlite3_busy_timeout(db_, kBusyWaitMs);  // a last chance for the writes held back
        saveUnsaved();
        if (!unsaved_.empty())
            logLine("key-value store " + path_ + ": " + std::to_string(unsaved_.size()) +
                    " changed values could not be saved (" + lastError_ + ")");
    }
    close();
}

void SqliteStore::close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::open(const std::string& path) {
    close();
    path_ = path;
    const std::string who = "key-value store " + path;
    std::string why;
    OpenResult r = tryOpen(path, Access::readWrite, why);
    if (r == OpenResult::ok && !readOnly_) return true;
    if (r == OpenResult::ok) return keepReadOnly(who, "the file is read-only");
    close();
    if (r == OpenResult::failed) {
        // Not damage (no permission, a read-only folder, a missing folder...): the file is
        // left alone. What it holds is still read, when it can be.
        std::string readWhy;
        for (Access a : {Access::readOnly, Access::immutable}) {
            if (tryOpen(path, a, readWhy) == OpenResult::ok) return keepReadOnly(who, why);
            close();
        }
        logLine(who + ": cannot open it (" + why + "); values are kept in memory this session");
        Notice::showOnce("store", "Your progress could not be read and is not being saved this time");
        return false;
    }
    std::string bad, moveWhy;
    if (!moveAside(path, bad, moveWhy)) {
        logLine(who + ": " + why + "; " + moveWhy + "; values are kept in memory this session");
        Notice::showOnce("store", "Your progress could not be read and is not being saved this time");
        return false;
    }
    logLine(who + ": " + why + "; moved it to " + bad + " and started a new one");
    std::string freshWhy;
    if (tryOpen(path, Access::readWrite, freshWhy) == OpenResult::ok && !readOnly_) return true;
    close();
    logLine(who + ": cannot start a new database (" + freshWhy + "); values are kept in memory this session");
    return false;
}

bool SqliteStore::keepReadOnly(const std::string& who, const std::string& why) {
    // Every value is read now; what changes is held in memory.
    const std::map<std::string, int32_t> values = all();
    close();
    cache_ = values;
    readOnly_ = true;
    logLine(who + ": it can be read but not written (" + why + "); its " + std::to_string(values.size()) +
            " values are read, and changes are kept in memory this session");
    Notice::showOnce("store", "Your progress is not being saved: " + readOnlyReason(path_));
    return false;
}

SqliteStore::OpenResult SqliteStore::tryOpen(const std::string& path, Access access, std::string& why) {
    readOnly_ = false;
    int rc =
        access == Access::readWrite
            ? sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            // A read-only folder cannot take a WAL's shared-memory file: read the file as it
            // stands (immutable) when even that cannot be made.
            : sqlite3_open_v2(fileUri(path, access == Access::readOnly ? "mode=ro" : "immutable=1").c_str(),
                              &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        why = errorText(db_, rc);
        return isDamage(rc) ? OpenResult::damaged : OpenResult::failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    const bool writable = access == Access::readWrite;

    // Runs one statement, handing each row to onRow. Errors are sorted into damage
    // (the file's fault) and failure (anything else, such as a lock held elsewhere).
    auto run = [&](const char* sql, auto&& onRow) -> OpenResult {
        sqlite3_stmt* st = nullptr;
        int code = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
            if (code == SQLITE_DONE) code = SQLITE_OK;
        }
        if (code != SQLITE_OK) why = errorText(db_, code);
        sqlite3_finalize(st);
        if (code == SQLITE_OK) return OpenResult::ok;
        if (isDamage(code)) {
            why = (code & 0xff) == SQLITE_NOTADB ? "not an SQLite database (" + why + ")"
                                                 : "the database is damaged (" + why + ")";
            return OpenResult::damaged;
        }
        return OpenResult::failed;
    };
    auto ignoreRows = [](sqlite3_stmt*) {};

    // 1. The file itself: header, pages, b-trees.
    std::vector<std::string> problems;
    OpenResult r = run("PRAGMA quick_check", [&](sqlite3_stmt* st) {
        std::string line = columnText(st, 0);
        if (line != "ok" && problems.size() < 3) problems.push_back(std::move(line));
    });
    if (r != OpenResult::ok) return r;
    if (!problems.empty()) {
        why = "it fails the integrity check (";
        for (size_t i = 0; i < problems.size(); ++i) why += (i ? "; " : "") + problems[i];
        why += ")";
        return OpenResult::damaged;
    }

    // 2. Our table, with exactly our columns.
    std::string kvType;
    int otherTables = 0;
    r = run("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')", [&](sqlite3_stmt* st) {
        const std::string name = columnText(st, 0);
        if (sqlite3_stricmp(name.c_str(), "kv") == 0)
            kvType = columnText(st, 1);
        else if (sqlite3_strnicmp(name.c_str(), "sqlite_", 7) != 0)
            ++otherTables;
    });
    if (r != OpenResult::ok) return r;
    if (kvType.empty()) {
        if (otherTables > 0) {
            why = "it holds other tables but no kv table";
            return OpenResult::damaged;
        }
        if (!writable) {
            why = "it holds no kv table";
            return OpenResult::failed;
        }
        r = run("CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)", ignoreRows);
        if (r != OpenResult::ok) return r;
    } else if (kvType != "table") {
        why = "kv is a " + kvType + ", not a table";
        return OpenResult::damaged;
    } else {
        std::vector<Column> cols;
        r = run("PRAGMA table_info(kv)", [&](sqlite3_stmt* st) {
            cols.push_back({columnText(st, 1), columnText(st, 2), sqlite3_column_int(st, 5)});
        });
        if (r != OpenResult::ok) return r;
        auto same = [](const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; };
        const bool right = cols.size() == 2 && same(cols[0].name, "key") && same(cols[0].type, "TEXT") &&
                           cols[0].pk == 1 && same(cols[1].name, "value") && same(cols[1].type, "INTEGER") &&
                           cols[1].pk == 0;
        if (!right) {
            why = "table kv has the wrong columns (";
            for (size_t i = 0; i < cols.size(); ++i)
                why += (i ? ", " : "") + cols[i].name + (cols[i].type.empty() ? "" : " " + cols[i].type);
            why += ")";
            return OpenResult::damaged;
        }
    }

    // 3. Write-ahead log: each autocommitted write is in the file when setInt returns,
    // so it survives the process being killed, without an fsync per write. (A power
    // cut may lose the last writes but never corrupts the file.)
    if (writable) {
        run("PRAGMA journal_mode=WAL", ignoreRows);
        run("PRAGMA synchronous=NORMAL", ignoreRows);
    }

    rc = sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &get_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &set_,
                                nullptr);
    if (rc != SQLITE_OK) {
        why = errorText(db_, rc);
        return OpenResult::failed;
    }
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    return OpenResult::ok;
}

int32_t SqliteStore::readValue(const std::string& key, sqlite3_stmt* st, int column) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    const std::string who = "key-value store " + path_ + ": \"" + key + "\" ";
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER: {
            const int64_t v = sqlite3_column_int64(st, column);
            if (v >= lo && v <= hi) return int32_t(v);
            const int32_t c = int32_t(v < lo ? lo : hi);
            logLine(who + "holds " + std::to_string(v) + ", outside the 32-bit range; reading " +
                    std::to_string(c));
            return c;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, column);
            const double t = std::trunc(d);
            const int32_t c = t < double(lo) ? int32_t(lo) : t > double(hi) ? int32_t(hi) : int32_t(t);
            logLine(who + "holds " + std::to_string(d) + ", not a 32-bit integer; reading " +
                    std::to_string(c));
            return c;
        }
        case SQLITE_NULL:
            logLine(who + "holds no value; reading 0");
            return 0;
        default:
            logLine(who + "holds text or bytes, not a number; reading 0");
            return 0;
    }
}

int32_t SqliteStore::getInt(const std::string& key) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (!db_ || absent_.count(key)) return 0;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    int32_t value = 0;
    if (rc == SQLITE_ROW) {
        value = readValue(key, get_, 0);
        cache_[key] = value;
    } else if (rc == SQLITE_DONE) {
        absent_.insert(key);
    } else {
        logLine("key-value store " + path_ + ": cannot read \"" + key + "\" (" + errorText(db_, rc) +
                "); reading 0");
    }
    sqlite3_reset(get_);  // ends the read transaction
    return value;
}

void SqliteStore::setInt(const std::string& key, int32_t value) {
    cache_[key] = value;
    absent_.erase(key);
    if (!db_) return;  // read-only, or no database: held in memory
    unsaved_[key] = value;
    saveUnsaved();
}

void SqliteStore::saveUnsaved() {
    // All the writes held back, and this one, in one transaction.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
        sqlite3_reset(set_);
        sqlite3_bind_text(set_, 1, it->first.data(), int(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(set_, 2, it->second);
        rc = sqlite3_step(set_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(set_);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        unsaved_.clear();
        writeFailing_ = false;
        return;
    }
    lastError_ = errorText(db_, rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        // Another program holds the database: never wait for it again this session; the
        // values are saved with a later write, once it lets go.
        sqlite3_busy_timeout(db_, 0);
    }
    if (!writeFailing_)
        logLine("key-value store " + path_ + ": cannot save " + std::to_string(unsaved_.size()) +
                " changed values (" + lastError_ + "); they are kept and saved with a later write");
    writeFailing_ = true;
}

std::map<std::string, int32_t> SqliteStore::all() {
    std::map<std::string, int32_t> result;
    if (db_) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                std::string key = columnText(st, 0);
                if (cache_.count(key)) continue;  // the cache is newer, and already logged
                const int32_t v = readValue(key, st, 1);
                result.emplace(std::move(key), v);
            }
        }
        if (rc != SQLITE_DONE)
            logLine("key-value store " + path_ + ": cannot list the keys (" + errorText(db_, rc) + ")");
        sqlite3_finalize(st);
    }
    // Values read or written this session, including writes the file did not take.
    for (const auto& [key, value] : cache_) result[key] = value;
    return result;
}

// ---- the game's store ----

KeyValueStore& store() {
    EngineContext::Storage& s = engineContext().storage;
    if (s.store) return *s.store;
    return s.fallback;
}

void setStore(std::shared_ptr<KeyValueStore> s) { engineContext().storage.store = std::move(s); }

}  // namespace eng
