#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RunGame.h"

TEST(Boot, HeadlessRunForTwoSecondsExitsCleanlyWithTheSettingsStore) {
    std::string dir = MakeTempDir();
    GameRun r = RunGame({"--headless", "--no-render", "--run-for", "2", "--data-dir", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("after 120 frames"), std::string::npos) << r.err;
    std::string db = dir + "/settings.db";
    ASSERT_TRUE(std::filesystem::exists(db));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT sql FROM sqlite_master WHERE name='settings'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    EXPECT_NE(sql.find("CHECK(type IN ('int','float','text'))"), std::string::npos) << sql;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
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

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void SeedInt(const std::string& db, const char* key, int value) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, 'int', ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, value);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

}  // namespace

// A first launch and a returning player's launch through the real binary, told apart by
// what the game writes: its log, the settings store and the analytics file.
TEST(Boot, FreshInstallOpensDollSelectionAndAReturningPlayerGetsTheAds) {
    std::string dir = MakeTempDir();
    const std::vector<std::string> common = {"--headless", "--no-render", "--ads", "fill", "--ad-autoclose", "2",
                                             "--consent", "accept", "--run-for", "8", "--data-dir", dir};
    GameRun fresh = RunGame(common);
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    std::string log = ReadAll(dir + "/paperdoll.log");
    EXPECT_NE(log.find("new player, opening doll selection"), std::string::npos) << log;
    EXPECT_EQ(log.find("AOA: Showing app open ad."), std::string::npos);
    EXPECT_EQ(ReadAll(dir + "/analytics.jsonl").find("\"ad_impression\""), std::string::npos);

    SeedInt(dir + "/settings.db", "CurrentLevel", 2);
    std::filesystem::remove(dir + "/paperdoll.log");
    std::filesystem::remove(dir + "/analytics.jsonl");
    GameRun back = RunGame(common);
    ASSERT_EQ(back.status, 0) << back.err;
    log = ReadAll(dir + "/paperdoll.log");
    EXPECT_NE(log.find("returning player"), std::string::npos) << log;
    EXPECT_NE(log.find("AOA: Showing app open ad."), std::string::npos) << log;
    std::string analytics = ReadAll(dir + "/analytics.jsonl");
    // The app-open ad paid first, then the banner and the medium rectangle.
    size_t open = analytics.find("\"Open Ads\"");
    size_t mrec = analytics.find("\"Admob Mrec\"");
    ASSERT_NE(open, std::string::npos) << analytics;
    ASSERT_NE(mrec, std::string::npos) << analytics;
    EXPECT_LT(open, mrec);
    EXPECT_NE(analytics.find("\"banner\""), std::string::npos) << analytics;
    std::filesystem::remove_all(dir);
}
