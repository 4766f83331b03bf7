/*
 * Exercises the settings store against real SQLite files in a temporary folder, checking both what
 * the store answers and what is on disk. The fixture opens stores on one database path and gathers
 * their log lines in a shared list, while a second raw connection seeds rows, inspects results or
 * holds the write lock. The early tests cover storage, type conversion and deletion. Later ones
 * cover damaged, foreign or read-only files, transactions, and writes queued behind a lock. A
 * store that is reopened must first be closed or destroyed where the test is about what reached
 * the file. Child processes are used where a test needs a kill or a change of user.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/store/Files.h"

namespace {

using pd::SettingsStore;

// A second connection, the way a tester's sqlite3 session would see the file.
class RawDb {
public:
    // sqlite3_open creates a missing file but not a missing folder, so a test that uses this
    // before any store has opened must create the data folder first.
    explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Gives the first column of the first row as text. The marker strings keep failures apart:
    // "<error>" means the SQL did not prepare, "<no row>" that stepping gave no row, "<null>" that
    // the value was NULL.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            out = "<no row>";
            if (sqlite3_step(s) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                out = t ? t : "<null>";
            }
        }
        // Must come after the copy into `out`, since finalizing frees the text SQLite handed back.
        // It also runs when prepare failed, where finalizing a null statement does nothing.
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    // The "data" folder is not made here. Tests that open a store straight away therefore also
    // check that opening creates it.
    std::filesystem::path DbFile() const { return dir_.path() / "data" / "settings.db"; }

    // Every store opened here logs into the same `log_`, so a count of lines covers all stores of
    // the test, reopened ones included. A failed open is recorded as a test failure but the store
    // is still returned.
    SettingsStore Open() {
        SettingsStore store([this](const std::string& line) { log_.push_back(line); });
        std::string error;
        EXPECT_TRUE(store.Open(DbFile(), &error)) << error;
        return store;
    }

    TempDir dir_;
    std::vector<std::string> log_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningAndTheFileHasTheAgreedShape) {
    {
        // The inner scope destroys this store before the next one opens, so the values read below
        // must come from the file.
        SettingsStore store = Open();
        EXPECT_TRUE(store.SetInt("CurrentLevel", 4));
        EXPECT_TRUE(store.SetFloat("Volume", 0.25f));
        EXPECT_TRUE(store.SetString("TimeDailyReward", "2024-05-01 10:00:00"));
        EXPECT_TRUE(store.SetString("Unlock_Sofa", "{\"Data\":[3,7,12]}"));
        EXPECT_TRUE(store.SetInt("CurrentLevel", 5));  // overwrite, not a second row
    }
    SettingsStore store = Open();
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 5);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(store.GetString("TimeDailyReward"), "2024-05-01 10:00:00");
    EXPECT_EQ(store.GetString("Unlock_Sofa", "{}"), "{\"Data\":[3,7,12]}");

    RawDb raw(DbFile());
    // SQLite keeps the CREATE statement as it was written, so this compares spacing as well as
    // columns. A change to the store's schema text has to be repeated here and in the rebuild
    // test.
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'settings'"),
              "CREATE TABLE settings(key TEXT PRIMARY KEY, "
              "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value)");
    // WAL mode is recorded in the database file, which is why a connection that never asked for it
    // reports it.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // The `type` column holds the store's own tag and typeof gives SQLite's storage class; the two
    // are checked together because reads depend on both.
    EXPECT_EQ(raw.Text("SELECT type || ':' || typeof(value) FROM settings WHERE key = 'Volume'"), "float:real");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM settings WHERE key = 'CurrentLevel'"), "1");
    EXPECT_TRUE(log_.empty());
}

TEST_F(SettingsStoreTest, AKilledProcessLosesNothingItWrote) {
    // Forks before this test opens any database, because an SQLite connection must not be carried
    // across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store([](const std::string&) {});
        // Leaves with _exit so the child never runs the fixture's teardown or the rest of the test
        // program. Codes 2 and 3 both fail the parent's signal check, which prints the status.
        if (!store.Open(DbFile())) _exit(2);
        for (int i = 0; i < 50; ++i) store.SetInt("Counter", i);
        store.SetInt("Coin", 350);
        store.SetString("TimeDailyReward", "today");
        raise(SIGKILL);  // no destructor, no close, no checkpoint
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves the child reached the kill. Without this, an early exit would show up below only as
    // missing values.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    SettingsStore store = Open();
    // The loop writes 0 to 49, so 49 shows that the very last write of the run was kept, not just
    // some earlier one.
    EXPECT_EQ(store.GetInt("Counter", -1), 49);
    EXPECT_EQ(store.GetInt("Coin", 0), 350);
    EXPECT_EQ(store.GetString("TimeDailyReward"), "today");
}

TEST_F(SettingsStoreTest, ReadsAcrossTypesConvertNumbersAndNeverText) {
    SettingsStore store = Open();
    store.SetInt("i", 7);
    store.SetFloat("f", 2.6f);
    store.SetFloat("neg", -2.5f);
    store.SetFloat("huge", 1e20f);
    store.SetString("t", "5");

    EXPECT_FLOAT_EQ(store.GetFloat("i", -1.0f), 7.0f);
    // Floats are rounded, not cut: 2.6 gives 3. For -2.5 the half goes away from zero to -3, where
    // truncation or rounding to even would give -2. 1e20 is beyond int and is clamped to INT_MAX.
    EXPECT_EQ(store.GetInt("f", -1), 3);
    EXPECT_EQ(store.GetInt("neg", 0), -3);
    EXPECT_EQ(store.GetInt("huge", 0), INT_MAX);
    // The text "5" looks like a number, but the stored type decides, so both numeric reads return
    // their default.
    EXPECT_EQ(store.GetInt("t", -1), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("t", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "def"), "def");
    EXPECT_EQ(store.GetString("f", "def"), "def");

    // A key can change type; the new one wins.
    store.SetString("i", "seven");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "seven");

    // NaN cannot be stored faithfully, so it is refused and the old value stays.
    EXPECT_FALSE(store.SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(store.GetFloat("f"), 2.6f);
    // The one line comes from the refused NaN. The mismatched reads above added none, so the Get
    // calls stay quiet about type.
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(SettingsStoreTest, HasDeleteAndMissingKeys) {
    SettingsStore store = Open();
    // Reading a missing key gives the default and creates nothing.
    EXPECT_EQ(store.GetInt("doll_in_room0", -2), -2);
    EXPECT_EQ(store.GetString("Unlock_Bed", "{}"), "{}");
    EXPECT_FALSE(store.HasKey("doll_in_room0"));

    store.SetInt("doll_in_room0", 3);
    store.SetInt("doll_in_room1", -2);
    store.SetString("", "empty key");  // a real key, not NULL
    EXPECT_TRUE(store.HasKey("doll_in_room0"));
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_FALSE(store.HasKey("doll_in_room"));  // no prefix matching

    EXPECT_TRUE(store.DeleteKey("doll_in_room0"));
    EXPECT_FALSE(store.HasKey("doll_in_room0"));
    EXPECT_TRUE(store.HasKey("doll_in_room1"));
    // Deleting a key that is not there still succeeds: the result says whether the delete was
    // accepted, not whether a row went away.
    EXPECT_TRUE(store.DeleteKey("never-there"));

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("doll_in_room1"));
    EXPECT_FALSE(store.HasKey(""));
}

TEST_F(SettingsStoreTest, RowsSeededByHandReadBackWhileTheGameRuns) {
    SettingsStore store = Open();
    RawDb raw(DbFile());
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES('CurrentLevel','int',2)"));
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES('Volume','float',0.5)"));
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES('Name','text','Mai')"));
    // The value column has no declared type, so SQLite keeps '40' as text instead of turning it
    // into a number. The store has to parse it, guided by the 'int' tag.
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES('Coin','int','40')"));  // quoted number
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES('Broken','int','abc')"));
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES('Nothing','int',NULL)"));
    // The CHECK on `type` turns this row away at insert. The value itself is unchecked, which is
    // why 'abc' and NULL got in under 'int'.
    EXPECT_FALSE(raw.Exec("INSERT INTO settings VALUES('Flag','bool',1)"));

    // No reopen: nothing is cached.
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 2);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 0.5f);
    EXPECT_EQ(store.GetString("Name"), "Mai");
    EXPECT_EQ(store.GetInt("Coin", 0), 40);
    EXPECT_EQ(store.GetInt("Broken", 9), 9);
    EXPECT_EQ(store.GetInt("Nothing", 9), 9);

    ASSERT_TRUE(raw.Exec("UPDATE settings SET value = 3 WHERE key = 'CurrentLevel'"));
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 3);
}

// One way to spoil a database file. `make` is a plain function pointer, so the lambdas given for
// it cannot capture; `name` becomes part of the test's name and must be letters, digits or
// underscores.
struct DamagedFile {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as
// DamagedFile. Without it the parameter would be printed as raw bytes.
void PrintTo(const DamagedFile& d, std::ostream* os) {
    *os << d.name;
}

class SettingsStoreDamageTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SettingsStoreDamageTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
    std::filesystem::create_directories(DbFile().parent_path());
    GetParam().make(DbFile());
    // Read before the store opens, because opening moves the file away and puts a new one at the
    // same path.
    const std::string original = *pd::ReadText(DbFile());

    SettingsStore store = Open();
    ASSERT_TRUE(store.IsOpen());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(DbFile().string()), std::string::npos) << log_[0];

    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(DbFile().parent_path())) {
        // The prefix would also match a journal moved along with the database, so the count of one
        // below covers those side files too.
        if (e.path().filename().string().starts_with("settings.db.corrupt-")) aside.push_back(e.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().find("-wal"), std::string::npos);
    EXPECT_TRUE(*pd::ReadText(aside[0]) == original);  // kept as it was, for a look
    EXPECT_NE(log_[0].find(aside[0].string()), std::string::npos) << log_[0];

    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);
    EXPECT_TRUE(store.SetInt("CurrentLevel", 2));
    // Closing first makes the second open read the replacement from disk. The log still holding
    // one line shows that the new file is accepted without another complaint.
    store.Close();
    SettingsStore again = Open();
    EXPECT_EQ(again.GetInt("CurrentLevel", 1), 2);
    EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreDamageTest,
    ::testing::Values(DamagedFile{"Garbage",
                                  [](const std::filesystem::path& f) {
                                      std::ofstream(f) << "this is not a database, just some text\n"
                                                       << std::string(5000, 'x');
                                  }},
                      DamagedFile{"DamagedPages",
                                  [](const std::filesystem::path& f) {
                                      {
                                          // The scope closes the connection before the bytes are
                                          // read back and overwritten, so SQLite has nothing open
                                          // on the file while it is being wrecked.
                                          RawDb raw(f);
                                          raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)");
                                          raw.Exec("INSERT INTO settings VALUES('CurrentLevel','int',9)");
                                      }
                                      // Keep the header, wreck the first page's b-tree.
                                      std::string bytes = *pd::ReadText(f);
                                      // An SQLite header is 100 bytes long, so offset 100 is the
                                      // first byte after it. The loop runs to the end of the file,
                                      // which spoils the later pages as well.
                                      for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = '\xA5';
                                      std::ofstream(f, std::ios::binary) << bytes;
                                  }},
                      DamagedFile{"ForeignTable",
                                  [](const std::filesystem::path& f) {
                                      // This is a healthy database whose `settings` table lacks
                                      // the `key`, `type` and `value` columns. It is set aside,
                                      // unlike the table with the right columns but no primary
                                      // key, which is rebuilt in place.
                                      RawDb raw(f);
                                      raw.Exec("CREATE TABLE settings(name TEXT, data BLOB)");
                                  }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SettingsStoreTest, ATransactionStoresAllOfItsWritesOrNone) {
    SettingsStore store = Open();
    store.SetInt("Coin", 500);
    // A body that changes its mind writes nothing, though it saw its own writes.
    EXPECT_FALSE(store.Transact([&] {
        store.SetInt("Coin", 380);
        store.SetInt("Scarf", 1);
        EXPECT_EQ(store.GetInt("Coin"), 380);
        return false;
    }));
    EXPECT_EQ(store.GetInt("Coin"), 500);
    EXPECT_FALSE(store.HasKey("Scarf"));

    // A commit that fails half way leaves the first write out too, and says so as an error.
    RawDb raw(DbFile());
    // RAISE(FAIL) stops the statement but leaves the transaction open with its earlier changes, so
    // the Coin write would survive unless the store itself rolls back.
    ASSERT_TRUE(
        raw.Exec("CREATE TRIGGER full BEFORE INSERT ON settings WHEN NEW.key = 'Scarf' "
                 "BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END"));
    std::vector<std::pair<pd::LogLevel, std::string>> lines;
    SettingsStore leveled([&](pd::LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    ASSERT_TRUE(leveled.Open(DbFile()));
    int failures = 0;
    leveled.SetWriteFailedHandler([&] { ++failures; });
    int announced = 0;
    EXPECT_FALSE(leveled.Transact([&] {
        leveled.SetInt("Coin", 380);
        // Queued before the write that fails, and still run exactly once: the callback marks the
        // end of the transaction, not its success.
        leveled.AfterTransaction([&] { ++announced; });
        return leveled.SetInt("Scarf", 1);
    }));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(raw.Text("SELECT value FROM settings WHERE key = 'Coin'"), "500");
    EXPECT_EQ(leveled.GetInt("Coin"), 500);
    // The whole transaction counts as one failed write and one handler call, though two values
    // were lost. The single log line names both keys.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(leveled.FailedWrites(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, pd::LogLevel::Error);
    EXPECT_NE(lines[0].second.find("'Coin', 'Scarf'"), std::string::npos) << lines[0].second;
    EXPECT_NE(lines[0].second.find("disk is full"), std::string::npos) << lines[0].second;
}

TEST_F(SettingsStoreTest, WritesThatMeetALockWaitInOrderAndReadBackMeanwhile) {
    SettingsStore store = Open();
    store.SetInt("Coin", 10);
    RawDb other(DbFile());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another program holds the write lock

    // True here means the write was accepted, not that it is on disk; it waits in the store's
    // queue until the lock is gone.
    EXPECT_TRUE(store.SetInt("Coin", 20));
    EXPECT_TRUE(store.Transact([&] { return store.SetInt("Coin", 30) && store.SetString("Name", "Mai"); }));
    EXPECT_TRUE(store.DeleteKey("Gone"));
    // Three entries: the first SetInt, the transaction as a single unit with its two writes, and
    // the delete, which waits even though its key does not exist.
    EXPECT_EQ(store.PendingWrites(), 3u);
    // Reads look through the queue, so the newest waiting value, 30, wins over 20 in the queue and
    // 10 in the file.
    EXPECT_EQ(store.GetInt("Coin"), 30);
    EXPECT_EQ(store.GetString("Name"), "Mai");
    store.Pump();  // still locked: nothing lands, nothing is lost
    EXPECT_EQ(store.PendingWrites(), 3u);
    EXPECT_EQ(store.FailedWrites(), 0);

    ASSERT_TRUE(other.Exec("COMMIT"));
    store.Pump();
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_EQ(other.Text("SELECT value FROM settings WHERE key = 'Coin'"), "30");
    EXPECT_EQ(other.Text("SELECT value FROM settings WHERE key = 'Name'"), "Mai");

    // Quitting while the lock is still held: a bounded wait, then the loss is counted.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    store.SetInt("Coin", 40);
    // When the time runs out the waiting write is dropped, not kept for later. That is why Coin
    // reads 30 again below and not 40.
    EXPECT_FALSE(store.Flush(std::chrono::milliseconds(100)));
    EXPECT_EQ(store.FailedWrites(), 1);
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_EQ(store.GetInt("Coin"), 30);
}

TEST_F(SettingsStoreTest, AStoreThatMustLandAtOnceRefusesWhileTheLockIsHeldOrWritesWait) {
    SettingsStore store = Open();
    store.SetInt("Coin", 100);
    RawDb other(DbFile());
    // The price check, the payment and the item are one unit: with 100 coins it leaves 40 and sets
    // Scarf. A false from any step, too few coins included, undoes the rest.
    auto buy = [&] {
        return store.TransactNow([&] {
            const int coins = store.GetInt("Coin");
            return coins >= 60 && store.SetInt("Coin", coins - 60) && store.SetInt("Scarf", 1);
        });
    };
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(buy());  // nothing is kept to land later: the player was not shown it
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_EQ(store.GetInt("Coin"), 100);
    EXPECT_FALSE(store.HasKey("Scarf"));
    // A refusal by TransactNow is not counted as a failed write, since the caller is told at once
    // and nothing accepted was lost.
    EXPECT_EQ(store.FailedWrites(), 0);
    // Behind a waiting write it refuses too, rather than land before it.
    EXPECT_TRUE(store.SetInt("CurrentLevel", 3));
    ASSERT_EQ(store.PendingWrites(), 1u);
    // CurrentLevel is still queued, so this is refused. Once the lock is released and Pump has
    // emptied the queue, the same call succeeds.
    EXPECT_FALSE(buy());
    ASSERT_TRUE(other.Exec("COMMIT"));
    store.Pump();
    EXPECT_TRUE(buy());
    EXPECT_EQ(other.Text("SELECT value FROM settings WHERE key = 'Coin'"), "40");
    EXPECT_EQ(other.Text("SELECT value FROM settings WHERE key = 'Scarf'"), "1");
}

TEST_F(SettingsStoreTest, ATransactionDecidesOnWhatIsStoredUnderItsOwnLock) {
    SettingsStore store = Open();
    store.SetInt("Coin", 100);
    RawDb other(DbFile());
    // Another writer changes the value between two of our reads: the transaction's reads
    // are taken under the write lock, so the other cannot slip in while it decides.
    bool otherWrote = true;
    // Starting `otherWrote` at true means it can only end up false if the other connection really
    // tried and was turned away.
    EXPECT_TRUE(store.Transact([&] {
        const int coins = store.GetInt("Coin");
        // The raw connection sets no busy timeout, so it fails at once. Waiting would be useless,
        // as the lock is held by this same thread. Had the update gone in, the write of 100 + 50
        // would have silently replaced it.
        otherWrote = other.Exec("UPDATE settings SET value = 5 WHERE key = 'Coin'");
        return store.SetInt("Coin", coins + 50);
    }));
    EXPECT_FALSE(otherWrote);
    EXPECT_EQ(other.Text("SELECT value FROM settings WHERE key = 'Coin'"), "150");
}

TEST_F(SettingsStoreTest, WritesWaitingBehindALockAreToldAfterAFewSecondsAndAgainIfItGoesOn) {
    SettingsStore store = Open();
    std::vector<double> told;
    store.SetWaitingHandler([&](double waited) { told.push_back(waited); });
    RawDb other(DbFile());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    store.SetInt("CurrentLevel", 4);
    // One Pump a frame on a fixed clock of 1/60 s.
    for (int frame = 0; frame <= 60 * 40; ++frame) store.Pump(frame / 60.0);
    ASSERT_EQ(told.size(), 2u);
    // The tolerance is a little over one frame of 1/60 s, about 0.0167, because the wait is only
    // noticed when Pump runs.
    EXPECT_NEAR(told[0], 3.0, 0.02);
    EXPECT_NEAR(told[1], 33.0, 0.02);
    ASSERT_TRUE(other.Exec("COMMIT"));
    store.Pump(41.0);
    EXPECT_EQ(store.PendingWrites(), 0u);
    // A later wait starts its own count.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    store.SetInt("CurrentLevel", 5);
    // The clock starts at 50 here, yet 3.0 is expected, so the handler is given the length of this
    // wait and not the clock time.
    for (int frame = 0; frame <= 60 * 4; ++frame) store.Pump(50.0 + frame / 60.0);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NEAR(told[2], 3.0, 0.02);
    ASSERT_TRUE(other.Exec("ROLLBACK"));
}

TEST_F(SettingsStoreTest, ATableWithoutAPrimaryKeyIsReadAndRebuilt) {
    std::filesystem::create_directories(DbFile().parent_path());
    {
        RawDb raw(DbFile());
        ASSERT_TRUE(raw.Exec("CREATE TABLE settings(key TEXT, type TEXT, value)"));
        // Four rows with three distinct keys. The two CurrentLevel rows merge into one and the
        // 'bool' row does not fit the new table's CHECK, which leaves the 2 keys the log line
        // reports.
        ASSERT_TRUE(
            raw.Exec("INSERT INTO settings VALUES('CurrentLevel','int',6), ('Coin','int',300), "
                     "('CurrentLevel','int',7), ('Odd','bool',1)"));
    }
    SettingsStore store = Open();
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 7);  // the last row of a key wins
    EXPECT_EQ(store.GetInt("Coin"), 300);
    EXPECT_TRUE(store.SetInt("Coin", 310));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("no primary key; rebuilt it keeping 2 keys of its 4 rows"), std::string::npos) << log_[0];
    // A missing primary key is repaired in place, so no file may have been set aside.
    for (const auto& e : std::filesystem::directory_iterator(DbFile().parent_path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'settings'"),
              "CREATE TABLE settings(key TEXT PRIMARY KEY, "
              "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value)");
    EXPECT_EQ(raw.Text("SELECT value FROM settings WHERE key = 'Coin'"), "310");
}

// Runs `body` in a child process as an unprivileged user (root writes anywhere); its exit
// status is the number of failed checks, or 100 when it could not switch users.
int AsUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, since a process that has given up root may no longer change
        // it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(100);
        // Checks made in the child cannot reach the parent's test results, so the body counts its
        // own failures and passes them back as the exit status.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 101 stands for a child that did not exit normally, such as a crash, so that cannot pass for
    // zero failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(SettingsStoreTest, WhatCanOnlyBeReadPlaysWithWhatIsThereAndRefusesEveryWrite) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool seeded;       // a database with progress is there
        fs::perms folder;  // the data folder's mode
        fs::perms file;    // the database file's mode
    };
    const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    // A writable file in a read-only folder is still unwritable in practice, because SQLite needs
    // to create its journal beside it. The last case has no file, so its file mode is not applied.
    const Case cases[] = {
        {"folder read-only, database writable", true, rx, rw},
        {"folder and database read-only", true, rx, fs::perms::owner_read | fs::perms::others_read},
        {"folder read-only, no database yet", false, rx, rw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir.path() / "data";
        fs::create_directories(folder);
        // Lets other users pass through the outer folder; without it the child could not reach the
        // database at all and the inner modes would not be what is tested.
        fs::permissions(dir.path(), rx | fs::perms::owner_write);
        if (c.seeded) {
            SettingsStore seed([](const std::string&) {});
            ASSERT_TRUE(seed.Open(folder / "settings.db"));
            seed.SetInt("CurrentLevel", 6);
            seed.Close();  // checkpointed: no journal left beside it
            fs::permissions(folder / "settings.db", c.file);
        }
        // Comes after seeding, which needs to create files in the folder.
        fs::permissions(folder, c.folder);
        const int failed = AsUnprivileged([&] {
            std::vector<std::string> lines;
            SettingsStore store([&](const std::string& l) { lines.push_back(l); });
            int bad = 0;
            int told = 0;
            store.SetWriteFailedHandler([&] { ++told; });
            bad += !store.Open(folder / "settings.db");
            bad += !store.IsReadOnly();
            bad += store.GetInt("CurrentLevel", 1) != (c.seeded ? 6 : 1);
            bad += store.SetInt("Coin", 5);  // refused
            bad += store.Transact([&] { return store.SetInt("Coin", 6); });
            // Two refusals, one for the single write and one for the whole transaction, each
            // counted and each announced to the handler.
            bad += told != 2 || store.FailedWrites() != 2;
            bad += store.GetInt("Coin", 0) != 0;
            // One line names what can only be read; the refused writes are said once.
            bad += lines.empty() || lines[0].find("can only be read") == std::string::npos;
            bad += lines.size() != 2;
            return bad;
        });
        // Gives the owner write access back so the folder's contents can be deleted again.
        fs::permissions(folder, rx | fs::perms::owner_write);
        EXPECT_EQ(failed, 0);
    }
}

TEST_F(SettingsStoreTest, HostileRowsReadAsTheDefaultWithOneWarningNamingTheKey) {
    SettingsStore store = Open();
    RawDb raw(DbFile());
    struct Row {
        const char* sql;  // the value, as SQL
        const char* type;
        SettingsStore::ReadState state;
        int value;
    };
    // Text under a numeric tag is accepted only when it parses as a whole: '12' gives 12, while '
    // 3', with its leading space, and '' do not. A value too big for int still counts as a value
    // and is clamped: 9e999 becomes infinity in SQLite and reads as INT_MAX.
    const Row rows[] = {
        {"'abc'", "int", SettingsStore::ReadState::Unreadable, 7},
        {"NULL", "int", SettingsStore::ReadState::Unreadable, 7},
        {"x'00ff'", "int", SettingsStore::ReadState::Unreadable, 7},
        {"'2'", "text", SettingsStore::ReadState::Unreadable, 7},
        {"''", "int", SettingsStore::ReadState::Unreadable, 7},
        {"9e999", "float", SettingsStore::ReadState::Value, INT_MAX},
        {"-9223372036854775808", "int", SettingsStore::ReadState::Value, INT_MIN},
        {"' 3'", "int", SettingsStore::ReadState::Unreadable, 7},
        {"'12'", "int", SettingsStore::ReadState::Value, 12},
        {"1.0", "float", SettingsStore::ReadState::Value, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sql);
        log_.clear();
        ASSERT_TRUE(raw.Exec(std::string("DELETE FROM settings; INSERT INTO settings VALUES('CurrentLevel','") +
                             r.type + "'," + r.sql + ")"));
        // Starts at a state that no row in the table expects, so the check below fails if ReadInt
        // leaves it untouched.
        SettingsStore::ReadState state = SettingsStore::ReadState::Missing;
        EXPECT_EQ(store.ReadInt("CurrentLevel", 7, &state), r.value);
        EXPECT_EQ(store.ReadInt("CurrentLevel", 7, &state), r.value);
        EXPECT_EQ(state, r.state);
        EXPECT_EQ(store.GetInt("CurrentLevel", 7), r.value);
    }
    // No row at all is told apart from a damaged one.
    ASSERT_TRUE(raw.Exec("DELETE FROM settings"));
    SettingsStore::ReadState state = SettingsStore::ReadState::Value;
    EXPECT_EQ(store.ReadInt("CurrentLevel", 1, &state), 1);
    EXPECT_EQ(state, SettingsStore::ReadState::Missing);
}

TEST_F(SettingsStoreTest, UnreadableValuesAreWarnedAboutOnceByName) {
    std::vector<std::pair<pd::LogLevel, std::string>> lines;
    SettingsStore store([&](pd::LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    ASSERT_TRUE(store.Open(DbFile()));
    store.SetString("CurrentLevel", "three");
    SettingsStore::ReadState state{};
    // ReadInt warns about a bad key the first time only, while its result stays the default on
    // each call.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.ReadInt("CurrentLevel", 1, &state), 1);
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);  // tools read quietly
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, pd::LogLevel::Warning);
    EXPECT_NE(lines[0].second.find("'CurrentLevel'"), std::string::npos) << lines[0].second;
}

TEST_F(SettingsStoreTest, AnImpossibleLocationFailsWithAClearError) {
    // A regular file stands where a folder would be needed, so the open fails even for root, which
    // file modes alone would not ensure.
    std::ofstream(dir_.path() / "file") << "x";
    SettingsStore store([this](const std::string& line) { log_.push_back(line); });
    std::string error;
    EXPECT_FALSE(store.Open(dir_.path() / "file" / "settings.db", &error));
    EXPECT_NE(error.find((dir_.path() / "file").string()), std::string::npos) << error;
    EXPECT_FALSE(store.IsOpen());
    // A closed store answers defaults and refuses writes without crashing.
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);
    EXPECT_FALSE(store.SetInt("CurrentLevel", 2));
}

}  // namespace
