// The real binary, headless on the fixed clock: a fresh install and a returning player
// from start to hand-over, read back through the log, settings.db and analytics.jsonl.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/RunGame.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Db {
public:
    explicit Db(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &h_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            h_ = nullptr;
    }
    ~Db() {
        if (h_) sqlite3_close(h_);
    }
    bool ok() const { return h_ != nullptr; }
    void Exec(const std::string& sql) { sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, nullptr); }
    // The integer under key, or `def` when missing.
    long long Int(const std::string& key, long long def = -999) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h_, "SELECT value FROM settings WHERE key = ?1 AND type = 'int'", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        long long v = def;
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* h_ = nullptr;
};

// Seeds a settings store the way a tester would, before the game first opens it.
void Seed(const std::string& dir, const std::string& sql) {
    Db db(std::filesystem::path(dir) / "settings.db");
    ASSERT_TRUE(db.ok());
    db.Exec(
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, "
        "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value)");
    db.Exec(sql);
}

GameRun RunHeadless(const std::string& dir) {
    return RunGame({"--headless", "--no-render", "--run-for", "13", "--data-dir", dir, "--consent", "accept", "--ads",
                    "fill", "--ad-autoclose", "1", "--seed", "3"});
}

TEST(BootE2E, FreshInstallHandsOverToDollSelection) {
    std::string dir = MakeTempDir();
    GameRun r = RunHeadless(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = ReadAll(std::filesystem::path(dir) / "paperdoll.log");
    EXPECT_EQ(Count(log, "GameManager: loading started"), 1) << log;
    EXPECT_EQ(Count(log, "GameManager: loading done"), 1) << log;
    EXPECT_EQ(Count(log, "new player, opening doll selection"), 1) << log;
    EXPECT_EQ(Count(log, "returning player"), 0);
    EXPECT_EQ(Count(log, "Show Mrec: True"), 0) << log;

    Db db(std::filesystem::path(dir) / "settings.db");
    ASSERT_TRUE(db.ok());
    for (int room = 0; room < 6; ++room) EXPECT_EQ(db.Int("doll_in_room" + std::to_string(room)), -2) << room;
    EXPECT_EQ(db.Int("IsTutMakeup"), 0);
    // BookTutStage moves on once the dressing screen opens its book tutorial.
    EXPECT_EQ(db.Int("IsFirstOpen"), 1);      // the app-open ad manager marks the first launch
    EXPECT_EQ(db.Int("CurrentLevel"), -999);  // read, never written
    // A first launch shows no app-open ad over the loading screen.
    std::string analytics = ReadAll(std::filesystem::path(dir) / "analytics.jsonl");
    EXPECT_EQ(Count(analytics, "Open Ads"), 0) << analytics;
    std::filesystem::remove_all(dir);
}

TEST(BootE2E, ReturningPlayerGetsTheBannerAndTheMediumRectangle) {
    std::string dir = MakeTempDir();
    Seed(dir,
         "INSERT INTO settings VALUES('CurrentLevel','int',2),('doll_in_room1','int',0),"
         "('IsTutMakeup','int',1),('IsFirstOpen','int',1)");
    GameRun r = RunHeadless(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = ReadAll(std::filesystem::path(dir) / "paperdoll.log");
    EXPECT_EQ(Count(log, "GameManager: loading done"), 1) << log;
    EXPECT_EQ(Count(log, "returning player, showing the banner and the medium rectangle"), 1) << log;
    EXPECT_EQ(Count(log, "new player"), 0);
    EXPECT_GE(Count(log, "Show Mrec: True"), 1) << log;

    Db db(std::filesystem::path(dir) / "settings.db");
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.Int("CurrentLevel"), 2);
    EXPECT_EQ(db.Int("doll_in_room1"), 0);  // never overwritten
    EXPECT_EQ(db.Int("doll_in_room0"), -2);
    EXPECT_EQ(db.Int("IsTutMakeup"), 1);  // only level 1 starts the tutorial over

    // The app-open ad covered the end of the loading screen and reported its impression.
    EXPECT_EQ(Count(log, "AOA: Showing app open ad."), 1) << log;
    std::string analytics = ReadAll(std::filesystem::path(dir) / "analytics.jsonl");
    EXPECT_GE(Count(analytics, "\"ad_impression\""), 1) << analytics;
    EXPECT_GE(Count(analytics, "Open Ads"), 1) << analytics;
    std::filesystem::remove_all(dir);
}

}  // namespace
