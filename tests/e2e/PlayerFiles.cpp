/*
 * Seeds and reads back a game run's data folder, reaching settings.db through the SQLite C API
 * with keys passed as bound parameters.
 */
#include "PlayerFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

long long SettingInt(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    long long v = -999;
    // Read-only mode does not create a missing database, so that case fails here and gives -999.
    // The handle is closed even then, as SQLite usually hands one out on failure too.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return v;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT value FROM settings WHERE key = ?1 AND type = 'int'", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return v;
}

// The folder must already exist: SQLite creates the file, not its parents. A failed ASSERT returns
// from this function only, so the caller carries on. For a repeated key the last pair wins.
void SeedSettings(const std::filesystem::path& dir, const std::vector<std::pair<std::string, long long>>& ints) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
                           "('int','float','text')), value)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, 'int', ?2)", -1, &st, nullptr),
              SQLITE_OK);
    for (const auto& [key, value] : ints) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, value);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << key;
        // A stepped statement has to be reset before the next pair can be bound to it.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
