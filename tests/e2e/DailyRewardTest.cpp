// A returning player whose last daily gift was yesterday: the autoplayer opens the calendar
// from the home diary and claims day 2, through the real binary.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

// Reads one setting as text, whatever its stored type: SQLite converts the integer 80 to "80". A
// database that does not open or a key that is absent gives "<missing>", which shows up plainly in
// a failed comparison.
std::string Setting(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string v = "<missing>";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return v;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The text belongs to the statement, so it is copied into v before the statement is finalized.
    if (sqlite3_step(st) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return v;
}

// "MM/DD/YYYY" of a local day, days from today.
std::string LocalDate(int days) {
    std::time_t t = std::time(nullptr) + days * 24 * 3600;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y", &tm);
    return buf;
}

}  // namespace

TEST(DailyRewardE2E, YesterdaysClaimLeavesTodayDueAndTheClaimIsStoredAndLogged) {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir();
    const std::string yesterday = LocalDate(-1) + " 21:30:00";
    {
        // The player's state is written before the game starts, and the connection is closed
        // before the run so that it holds no lock on the file. One gift already claimed, stamped
        // yesterday, makes day 2 the next one due.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
            "('int','float','text')), value);"
            "INSERT INTO settings VALUES('CurrentLevel','int',2);"
            "INSERT INTO settings VALUES('Coin','int',30);"
            "INSERT INTO settings VALUES('DailyRewardCount','int',1);"
            "INSERT INTO settings VALUES('TimeDailyReward','text','" +
            yesterday + "');";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    GameRun r = RunGame({"--headless", "--size", "270x480", "--data-dir", dir.string(), "--consent", "accept", "--ads",
                         "fill", "--autoplay", "--seed", "1", "--run-for", "6"},
                        120);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream logFile(dir / "paperdoll.log");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_NE(log.find("claim the daily reward"), std::string::npos) << log;

    // Day 2 pays its 50 coins once; the count and today's stamp are stored.
    EXPECT_EQ(Setting(dir / "settings.db", "Coin"), "80");
    EXPECT_EQ(Setting(dir / "settings.db", "DailyRewardCount"), "2");
    std::string stamp = Setting(dir / "settings.db", "TimeDailyReward");
    std::string today = LocalDate(0);
    // A run straddling midnight may stamp the next day.
    EXPECT_TRUE(stamp.rfind(today, 0) == 0 || stamp.rfind(LocalDate(1), 0) == 0) << stamp;

    std::vector<std::string> names;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is not valid JSON comes back as discarded and is
        // skipped, so it cannot end the test early.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("name")) names.push_back(j["name"].get<std::string>());
    }
    // Exactly one event is expected, so a claim logged twice fails as well as one not logged.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Daily_claim_day_2"), 1);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    fs::remove_all(dir);
}
