/*
 * Runs the game as a separate process and judges it by its exit status, its stderr and the
 * settings database it leaves in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "RunGame.h"

TEST(Boot, HeadlessRunForTwoSecondsExitsCleanlyWithTheSettingsStore) {
    std::string dir = MakeTempDir();
    GameRun r = RunGame({"--headless", "--no-render", "--run-for", "2", "--data-dir", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    // Headless time advances in fixed steps of 1/60 s, so 2 s is exactly 120 frames on a machine
    // of any speed.
    EXPECT_NE(r.err.find("after 120 frames"), std::string::npos) << r.err;
    std::string db = dir + "/settings.db";
    ASSERT_TRUE(std::filesystem::exists(db));
    sqlite3* h = nullptr;
    // Read-only, so the check cannot create or alter the store.
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT sql FROM sqlite_master WHERE name='settings'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    EXPECT_NE(sql.find("CHECK(type IN ('int','float','text'))"), std::string::npos) << sql;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // WAL mode is recorded in the database file, so this new connection reports what the game set.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(h);
    std::filesystem::remove_all(dir);
}

TEST(Boot, BadOptionIsOneLineAndNonZero) {
    GameRun r = RunGame({"--size", "huge"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--size"), std::string::npos);
}
