// The web build has no SQLite: its store is localStorage (LocalStorageStore). SqliteStore
// is still linked, since the game's setup can make one, so these stand-ins give it a
// database that never opens. A store made anyway logs why and keeps its values in memory
// for the session, as it does wherever no database can be used.
#include <sqlite3.h>
#include <strings.h>

extern "C" {

int sqlite3_open_v2(const char*, sqlite3** db, int, const char*) {
    if (db) *db = nullptr;
    return SQLITE_CANTOPEN;
}
int sqlite3_close(sqlite3*) { return SQLITE_OK; }
const char* sqlite3_errstr(int) { return "SQLite is not part of the web build"; }
const char* sqlite3_errmsg(sqlite3*) { return "SQLite is not part of the web build"; }
int sqlite3_extended_result_codes(sqlite3*, int) { return SQLITE_MISUSE; }
int sqlite3_busy_timeout(sqlite3*, int) { return SQLITE_MISUSE; }
int sqlite3_db_readonly(sqlite3*, const char*) { return -1; }
int sqlite3_prepare_v2(sqlite3*, const char*, int, sqlite3_stmt** st, const char** tail) {
    if (st) *st = nullptr;
    if (tail) *tail = nullptr;
    return SQLITE_MISUSE;
}
int sqlite3_bind_int64(sqlite3_stmt*, int, sqlite3_int64) { return SQLITE_MISUSE; }
int sqlite3_bind_text(sqlite3_stmt*, int, const char*, int, void (*)(void*)) { return SQLITE_MISUSE; }
int sqlite3_step(sqlite3_stmt*) { return SQLITE_MISUSE; }
int sqlite3_reset(sqlite3_stmt*) { return SQLITE_OK; }
int sqlite3_finalize(sqlite3_stmt*) { return SQLITE_OK; }
int sqlite3_column_type(sqlite3_stmt*, int) { return SQLITE_NULL; }
int sqlite3_column_int(sqlite3_stmt*, int) { return 0; }
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt*, int) { return 0; }
double sqlite3_column_double(sqlite3_stmt*, int) { return 0; }
const unsigned char* sqlite3_column_text(sqlite3_stmt*, int) { return nullptr; }
int sqlite3_column_bytes(sqlite3_stmt*, int) { return 0; }
int sqlite3_exec(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char** err) {
    if (err) *err = nullptr;
    return SQLITE_MISUSE;
}
int sqlite3_get_autocommit(sqlite3*) { return 1; }
int sqlite3_stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
int sqlite3_strnicmp(const char* a, const char* b, int n) {
    return n <= 0 ? 0 : strncasecmp(a, b, size_t(n));
}

}  // extern "C"
