/*
 * Stores typed key/value settings in one SQLite table and keeps changes in order while another
 * program holds the lock. Each change becomes an Op: outside a transaction it is submitted as a
 * batch of one, inside one it joins the batch that is committed when the outermost transaction
 * ends. A batch that meets a lock enters a queue, which Pump() retries and Flush() or Close()
 * works off. Reads look at pending changes first, newest to oldest, and then at the table, so
 * callers see their own writes at once. Batches that are refused or given up are counted and
 * reported to the write-failed handler.
 */
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <set>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/DecimalText.h"
#include "engine/store/Files.h"
#include "engine/store/PersistentSync.h"

namespace pd {
namespace {

// `value` has no declared type, so SQLite keeps each value in the form it was bound. The upsert in
// kSqlSet relies on the primary key: without a unique key it cannot be prepared, which is how
// TryOpen notices a keyless table.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','text')), "
    "value)";

constexpr const char* kSqlGet = "SELECT type, value FROM settings WHERE key = ?1";
// One statement serves new and existing keys. The type is replaced along with the value, so a key
// can change from int to text.
constexpr const char* kSqlSet =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSqlHas = "SELECT 1 FROM settings WHERE key = ?1";
constexpr const char* kSqlDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSqlDeleteAll = "DELETE FROM settings";

// How long Close() goes on trying the queue before the rest is reported lost.
constexpr std::chrono::milliseconds kCloseWait{3000};

// Writes waiting behind another program's lock are told first after this long, then again
// each time this much more has gone by.
constexpr double kWaitingNoticeAfter = 3.0;
constexpr double kWaitingNoticeEvery = 30.0;

// A steady clock, so that a change of the system time does not move the waiting notices.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum class StoredType { Int, Float, Text, Unknown };

StoredType TypeOf(sqlite3_stmt* s, int col) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    // Asked for after sqlite3_column_text, which may convert the value; the count must describe
    // the converted text.
    const int n = sqlite3_column_bytes(s, col);
    if (!t) return StoredType::Unknown;
    // Length and bytes must both match, so "integer" is not taken for "int".
    if (n == 3 && std::memcmp(t, "int", 3) == 0) return StoredType::Int;
    if (n == 5 && std::memcmp(t, "float", 5) == 0) return StoredType::Float;
    if (n == 4 && std::memcmp(t, "text", 4) == 0) return StoredType::Text;
    return StoredType::Unknown;
}

// `isInt` says whether `i` or `d` counts; neither means anything while `ok` is false. Integers
// keep their 64 bits, so large ones are not rounded by a trip through double.
struct Number {
    bool ok = false;
    bool isInt = false;
    std::int64_t i = 0;
    double d = 0.0;
};

// The value column has no affinity, so a hand-seeded '2' stays text; accept it
// when the whole text is a number.
Number ParseNumber(const char* p, int n) {
    Number out;
    if (!p || n <= 0) return out;
    const char* end = p + n;
    std::int64_t i = 0;
    // The integer has to fill the whole text. "2" is done here; "2.5" stops at the dot and goes on
    // to ParseDecimal, as does an integer too large for 64 bits.
    if (auto [ptr, ec] = std::from_chars(p, end, i); ec == std::errc() && ptr == end) {
        out.ok = out.isInt = true;
        out.i = i;
        return out;
    }
    double d = 0.0;
    if (ParseDecimal(std::string_view(p, static_cast<size_t>(n)), d)) {
        out.ok = std::isfinite(d);
        out.d = d;
    }
    return out;
}

// Goes by how the value is stored, not by the type column. NULL and blobs leave `ok` false.
Number NumberAt(sqlite3_stmt* s, int col) {
    Number out;
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER:
            out.ok = out.isInt = true;
            out.i = sqlite3_column_int64(s, col);
            break;
        case SQLITE_FLOAT:
            out.d = sqlite3_column_double(s, col);
            // A stored infinity passes, unlike one in text form; ToInt clamps it.
            out.ok = !std::isnan(out.d);
            break;
        case SQLITE_TEXT:
            out = ParseNumber(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
            break;
        default: break;
    }
    return out;
}

// Clamps instead of wrapping: 3000000000 gives 2147483647. Fractions go to the nearest integer,
// halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int ToInt(const Number& n) {
    if (n.isInt) {
        if (n.i > INT_MAX) return INT_MAX;
        if (n.i < INT_MIN) return INT_MIN;
        return static_cast<int>(n.i);
    }
    // Tested before rounding, so that lround and the cast stay in range.
    if (n.d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (n.d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(n.d));
}

float ToFloat(const Number& n) {
    return n.isInt ? static_cast<float>(n.i) : static_cast<float>(n.d);
}

// Resets the statement on every way out, so no read keeps a snapshot open and
// the next reader sees the last write.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    // Resets without finalizing, so the statement stays prepared for the next call. Bindings
    // survive a reset; each user binds its parameters anew before stepping.
    ~Use() { sqlite3_reset(s_); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

// The text lives for the whole call, so SQLite need not copy it. An empty view
// may carry a null pointer, which SQLite would bind as NULL rather than ''.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// The low byte is the primary code. Extended codes such as SQLITE_BUSY_SNAPSHOT carry more bits
// above it and match too.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Open() moves the file aside on these codes, so a code for a passing fault must not be added
// here.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// UTC in digits and letters alone, so that it can be part of a file name.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// One change waiting to be written: a set, a delete of one key, or a delete of all.
struct Op {
    enum class Kind { Set, Delete, DeleteAll } kind = Kind::Set;
    std::string key;
    // Points to a string literal, so it needs no owner and can be bound without a copy.
    const char* type = "int";
    std::variant<std::int64_t, double, std::string> value;
};

// Committed or dropped as a unit. `attempts` travels with it into the queue, so tries made before
// queuing count too.
struct Batch {
    std::vector<Op> ops;
    int attempts = 0;
};

}  // namespace

// SQLite is given this object's address for OnBusy. The store holds it through a pointer, so
// moving the store leaves it in place.
struct SettingsStore::Impl {
    // Each constructor sets one of these two loggers; with neither usable, lines go to std::clog.
    Logger log;
    LevelLogger levelLog;
    Options opts;
    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    // The open transaction's writes, and batches waiting behind another program's lock.
    int depth = 0;
    bool aborted = false;
    // The outermost transaction holds the database's write lock while its body runs, so
    // what it reads to decide its writes is what they land on.
    bool live = false;
    // Nothing can be written here (a read-only file, folder or file system): every write is
    // refused and reported, so the player hears that progress is not kept.
    bool readOnly = false;
    Batch open;
    // Oldest first, and written in that order, since a later batch may overwrite what an earlier
    // one sets.
    std::deque<Batch> queue;
    std::vector<std::function<void()>> afterTransaction;
    // Limits the lock message to one per spell; Drain() clears it once the queue is empty.
    bool lockReported = false;
    // Counts lost batches, not keys, plus the losses passed to ReportLostWrite(). Opening another
    // database does not reset it.
    int failedWrites = 0;
    std::function<void()> onWriteFailed;
    std::function<void(double)> onWaiting;
    double queuedSince = -1;  // on the Pump() clock; -1 while nothing waits
    double nextWaitingNotice = 0;
    // Lock waiting spent since the last Pump(), and how much is allowed.
    std::chrono::microseconds waited{0};
    std::chrono::microseconds allowance{20000};
    // Keys already warned about, so that a bad value read over and over is logged once.
    mutable std::set<std::string, std::less<>> reportedUnreadable;

    void Log(const std::string& line, LogLevel level = LogLevel::Error) const {
        if (levelLog) {
            levelLog(level, line);
        } else if (log) {
            log(line);
        } else {
            std::clog << line << '\n';
        }
    }

    // Call it right after the failing SQLite call, because sqlite3_errmsg describes the latest
    // call on the connection.
    void LogFailure(std::string_view what, std::string_view key) const {
        std::string line = "settings: cannot " + std::string(what);
        if (!key.empty()) line += " '" + std::string(key) + "'";
        line += " in " + path.string() + ": " + sqlite3_errmsg(db);
        Log(line);
    }

    // Waits a millisecond at a time while the frame's allowance lasts.
    static int OnBusy(void* self, int /*count*/) {
        auto* m = static_cast<Impl*>(self);
        // Returning 0 makes SQLite give up with SQLITE_BUSY; 1 makes it try again. An allowance of
        // 20 ms pays for twenty naps, shared by all calls since `waited` was last cleared.
        if (m->waited >= m->allowance) return 0;
        constexpr std::chrono::microseconds kStep{1000};
        std::this_thread::sleep_for(kStep);
        // Counts the nap asked for, not the time it took, so the real wait can be longer.
        m->waited += kStep;
        return 1;
    }

    // The newest queued or open change touching `key`, if any.
    const Op* Pending(std::string_view key) const {
        // Runs backwards so that the newest change wins. A DeleteAll matches any key, which hides
        // the older sets behind it. The pointer returned is good only until `open` or `queue`
        // changes.
        auto scan = [&](const std::vector<Op>& ops) -> const Op* {
            for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
                if (it->kind == Op::Kind::DeleteAll || it->key == key) return &*it;
            }
            return nullptr;
        };
        // The open transaction is newer than anything queued, so it is searched first.
        if (depth > 0) {
            if (const Op* op = scan(open.ops)) return op;
        }
        for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
            if (const Op* op = scan(it->ops)) return op;
        }
        return nullptr;
    }

    int Step(const Op& op) {
        // The parameters follow the SQL: 1 is the key, 2 the type, 3 the value. A delete binds at
        // most the first.
        sqlite3_stmt* s = op.kind == Op::Kind::Set ? set : op.kind == Op::Kind::Delete ? del : delAll;
        Use u(s);
        if (op.kind != Op::Kind::DeleteAll) BindText(s, 1, op.key);
        if (op.kind == Op::Kind::Set) {
            sqlite3_bind_text(s, 2, op.type, -1, SQLITE_STATIC);
            if (const auto* i = std::get_if<std::int64_t>(&op.value)) {
                sqlite3_bind_int64(s, 3, *i);
            } else if (const auto* d = std::get_if<double>(&op.value)) {
                sqlite3_bind_double(s, 3, *d);
            } else {
                BindText(s, 3, std::get<std::string>(op.value));
            }
        }
        const int rc = sqlite3_step(s);
        // These statements return no rows, so SQLITE_DONE is success; mapping it to SQLITE_OK lets
        // Apply test for one code.
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // One commit for the whole batch; on any failure nothing of it is left.
    int Apply(const Batch& batch, std::string* detail, bool begun = false) {
        // IMMEDIATE takes the write lock up front, so a lock held elsewhere shows before any Op
        // has run. `begun` means that RunTransaction already holds it.
        int rc = begun ? SQLITE_OK : sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; rc == SQLITE_OK && i < batch.ops.size(); ++i) rc = Step(batch.ops[i]);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) PersistentFilesChanged();
        if (rc != SQLITE_OK) {
            *detail = sqlite3_errmsg(db);
            // The message was copied first because ROLLBACK would replace it. If BEGIN failed, or
            // SQLite rolled back by itself, autocommit is on and there is nothing to undo.
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return rc;
    }

    // Reports a batch as lost; taking it off the queue is the caller's part. At most four changes
    // are named, so six end with "and 2 more".
    void GiveUp(const Batch& batch, const std::string& why) {
        std::string keys;
        for (std::size_t i = 0; i < batch.ops.size() && i < 4; ++i) {
            const Op& op = batch.ops[i];
            keys += (keys.empty() ? "" : ", ") +
                    (op.kind == Op::Kind::DeleteAll ? std::string("all keys") : "'" + op.key + "'");
        }
        if (batch.ops.size() > 4) keys += " and " + std::to_string(batch.ops.size() - 4) + " more";
        ++failedWrites;
        // Where nothing can be written every change would say the same: the first one says it.
        if (readOnly && failedWrites > 1) {
            if (onWriteFailed) onWriteFailed();
            return;
        }
        Log("settings: could not save " + keys + " in " + path.string() + " after " + std::to_string(batch.attempts) +
            " attempts: " + why + "; the change is lost");
        if (onWriteFailed) onWriteFailed();
    }

    // Writes the batch now, or queues it behind earlier ones or a lock.
    bool Submit(Batch batch) {
        // An empty transaction counts as stored and costs no commit.
        if (batch.ops.empty()) return true;
        if (readOnly) {
            ++batch.attempts;
            GiveUp(batch, "the data folder or the database can only be read");
            return false;
        }
        // A new batch must not overtake the queue: if an older one sets the same key, writing this
        // one first would let the old value win in the end.
        if (!queue.empty()) {
            queue.push_back(std::move(batch));
            return true;
        }
        std::string why;
        // Failures other than a lock are retried at once until the batch has used opts.attempts
        // tries; a lock sends it to the queue.
        while (true) {
            ++batch.attempts;
            const int rc = Apply(batch, &why);
            if (rc == SQLITE_OK) return true;
            if (IsBusy(rc)) {
                if (!lockReported) {
                    lockReported = true;
                    Log("settings: " + path.string() + " is locked by another program; writes wait in order",
                        LogLevel::Warning);
                }
                queue.push_back(std::move(batch));
                // True means accepted, not on disk. Should the batch be lost later, the
                // write-failed handler is told.
                return true;
            }
            if (batch.attempts >= opts.attempts) break;
        }
        GiveUp(batch, why);
        return false;
    }

    // Lands what it can from the front of the queue; stops at a lock.
    void Drain() {
        while (!queue.empty() && db) {
            Batch& front = queue.front();
            ++front.attempts;
            std::string why;
            const int rc = Apply(front, &why);
            if (rc == SQLITE_OK) {
                queue.pop_front();
                continue;
            }
            // The batch stays in front so that the order holds. Tries that meet a lock raise
            // `attempts` too, but never end a batch here.
            if (IsBusy(rc)) return;
            // With opts.attempts at 3, a failure other than a lock ends the batch at its fourth or
            // a later try. Before that it stays for the next Drain().
            if (front.attempts >= opts.attempts + 1) {
                GiveUp(front, why);
                queue.pop_front();
            }
            return;
        }
        if (queue.empty()) queuedSince = -1;
        if (queue.empty() && lockReported) {
            lockReported = false;
            Log("settings: " + path.string() + " is free again; the waiting writes are saved", LogLevel::Info);
        }
    }

    // Every set and delete comes through here. In a transaction the change is just collected, so
    // true says nothing about the disk yet.
    bool Write(Op op) {
        if (depth > 0) {
            open.ops.push_back(std::move(op));
            return true;
        }
        Batch b;
        b.ops.push_back(std::move(op));
        return Submit(std::move(b));
    }

    // Tries the queue at least once, and until it is empty or `maxWait` has passed. What is left
    // is given up, so the queue is empty afterwards either way.
    bool Flush(std::chrono::milliseconds maxWait) {
        const auto end = std::chrono::steady_clock::now() + maxWait;
        while (!queue.empty() && db) {
            waited = std::chrono::microseconds(0);
            // Each round may wait 50 ms for a lock instead of the frame's allowance. The end time
            // is checked between rounds, so the total can run past `maxWait`.
            allowance = std::chrono::milliseconds(50);
            Drain();
            if (std::chrono::steady_clock::now() >= end) break;
        }
        allowance = opts.frameWait;
        waited = std::chrono::microseconds(0);
        const bool done = queue.empty();
        while (!queue.empty()) {
            GiveUp(queue.front(), db ? "the database stayed locked" : "the store was closed");
            queue.pop_front();
        }
        return done;
    }

    // Also runs before an opening and after a failed one, so it has to cope with a null `db`;
    // finalizing a null statement does nothing.
    void Close() {
        if (db && !queue.empty()) Flush(kCloseWait);
        // Statements go before the connection, because sqlite3_close refuses while one is left.
        for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // Runs a pragma or statement and returns its code; `firstText` gets the first
    // column of the first row when asked.
    int Run(const char* sql, std::string* firstText = nullptr) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(s);
        // One row is copied at most; the rest are stepped over so that the statement ends in
        // SQLITE_DONE.
        if (rc == SQLITE_ROW && firstText) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            *firstText = t ? t : "";
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(s);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Doubles as a test of the table's shape: a missing column, or a `key` without a unique
    // constraint, makes one of the statements fail.
    bool PrepareAll() {
        const std::pair<const char*, sqlite3_stmt**> statements[] = {
            {kSqlGet, &get}, {kSqlSet, &set}, {kSqlHas, &has}, {kSqlDelete, &del}, {kSqlDeleteAll, &delAll}};
        for (const auto& [sql, stmt] : statements) {
            // A second call (after a keyless table was rebuilt) replaces what the first made.
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
                return false;
            }
        }
        return true;
    }

    // Gives SQLITE_OK, or a code with the reason in `detail`. A code for which
    // IsCorruption() holds means the file itself is unusable.
    int TryOpen(const Options& options, std::string* detail) {
        // NOMUTEX leaves the connection without a lock of its own, so only one thread at a time
        // may use the store.
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        auto failed = [&](int code) {
            *detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            // Comes after the message is copied, since that text belongs to the connection.
            Close();
            return code;
        };
        if (rc != SQLITE_OK) return failed(rc);
        allowance = options.frameWait;
        // Installed before the first query, so that even the check below can wait out a short
        // lock.
        sqlite3_busy_handler(db, &Impl::OnBusy, this);

        // Look before writing anything, so a file that is not ours is moved aside
        // exactly as it was found.
        std::string check;
        if ((rc = Run("PRAGMA quick_check", &check)) != SQLITE_OK) return failed(rc);
        // A sound file gives the single row "ok"; otherwise the rows list the problems, and the
        // first goes into `detail`.
        if (check != "ok") {
            *detail = "integrity check failed: " + check;
            Close();
            return SQLITE_CORRUPT;
        }
        std::string tables;
        if ((rc = Run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", &tables)) !=
            SQLITE_OK) {
            return failed(rc);
        }
        const bool hasTable = tables != "0";
        // PrepareAll fails on a table without a unique key, and RebuildKeyless then tries to
        // repair it. Only when both fail does SQLITE_NOTADB make Open() move the file aside.
        if (hasTable && !PrepareAll() && !RebuildKeyless(detail)) {
            if (detail->empty())
                *detail = std::string("table 'settings' has an unexpected shape: ") + sqlite3_errmsg(db);
            Close();
            return SQLITE_NOTADB;
        }

        std::string mode;
        const std::string wanted = StoreJournalMode();
        if ((rc = Run(("PRAGMA journal_mode=" + wanted).c_str(), &mode)) != SQLITE_OK) return failed(rc);
        // SQLite answers with the mode in force in lower case, so "WAL" is compared as "wal". A
        // different answer brings a warning, not a failure.
        std::string lower = wanted;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (mode != lower) {
            Log("settings: " + path.string() + " runs in journal mode '" + mode + "', not " + wanted +
                    "; writes stay safe but slower",
                LogLevel::Warning);
        }
        // In WAL mode FULL syncs the log at every commit. NORMAL leaves that to checkpoints, so a
        // power cut may drop the latest commits but does not damage the database.
        if ((rc = Run(options.syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) !=
            SQLITE_OK) {
            return failed(rc);
        }
        // The statements name the table, so in a new file they can be prepared only after it is
        // made.
        if (!hasTable) {
            if ((rc = Run(kCreateTable)) != SQLITE_OK) return failed(rc);
            if (!PrepareAll()) return failed(sqlite3_errcode(db));
        }
        // SQLite falls back to reading when the file may not be written, even though read-write
        // was asked for, so success above does not prove that writes will work.
        if (sqlite3_db_readonly(db, "main") == 1) {
            readOnly = true;
            Log("settings: " + path.string() +
                " can only be read; the game plays, and nothing the player does "
                "will be saved");
        }
        return SQLITE_OK;
    }

    // A table with the right columns whose keys are not unique (made by hand, or by a tool
    // that dropped the constraint) still holds the player's progress: it is copied into a
    // table of the agreed shape, the last row of a key winning, instead of being moved aside.
    bool RebuildKeyless(std::string* detail) {
        // Preparing the query without running it is enough to learn whether the three columns
        // exist.
        sqlite3_stmt* probe = nullptr;
        const bool columns =
            sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (!columns) return false;
        std::string before;
        Run("SELECT count(*) FROM settings", &before);
        // One transaction, so a failure part-way leaves the old table as it was. Rows are inserted
        // in rowid order and replace earlier ones: (a, 1) followed by (a, 2) leaves a = 2.
        const std::string sql = std::string("BEGIN IMMEDIATE; ALTER TABLE settings RENAME TO settings_keyless; ") +
                                kCreateTable +
                                "; INSERT OR REPLACE INTO settings(key, type, value) "
                                "SELECT key, type, value FROM settings_keyless "
                                "WHERE key IS NOT NULL AND type IN ('int','float','text') ORDER BY rowid; "
                                "DROP TABLE settings_keyless; COMMIT;";
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            *detail = std::string("table 'settings' has no primary key and could not be rebuilt: ") +
                      (err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            // sqlite3_exec stops at the first failing statement, which can leave the transaction
            // open.
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        std::string after;
        Run("SELECT count(*) FROM settings", &after);
        if (!PrepareAll()) {
            *detail = std::string("table 'settings' could not be rebuilt: ") + sqlite3_errmsg(db);
            return false;
        }
        Log("settings: table 'settings' in " + path.string() + " had no primary key; rebuilt it keeping " + after +
                " keys of its " + before + " rows",
            LogLevel::Warning);
        return true;
    }

    // A database that cannot be opened for writing because its folder or file system can
    // only be read: opened to read what is there (or empty when there is nothing), with
    // every write refused. The game then plays and tells the player nothing is kept.
    bool OpenForReadingOnly(std::string* detail) {
        Close();
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        // immutable=1 makes SQLite skip locking and the journal files, which it could not create
        // in a folder that can only be read.
        const std::string uri = exists ? "file:" + path.string() + "?immutable=1" : std::string(":memory:");
        int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK && !exists) {
            // Nothing there yet: an empty table in memory, opened writable only to make it.
            sqlite3_close(db);
            db = nullptr;
            rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc == SQLITE_OK) rc = Run(kCreateTable);
        }
        std::string check;
        if (rc == SQLITE_OK) rc = Run("PRAGMA quick_check", &check);
        // `detail` is extended rather than replaced, because it already says why the normal
        // opening failed.
        if (rc != SQLITE_OK || check != "ok" || !PrepareAll()) {
            *detail += std::string("; reading it without writing failed too: ") +
                       (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            Close();
            return false;
        }
        // Makes SQLite itself refuse changes, which matters for the table in memory, as that
        // connection is writable.
        Run("PRAGMA query_only=1");
        readOnly = true;
        return true;
    }

    // Keeps the damaged file (and its journal) for a look later instead of
    // deleting what may still hold the player's progress.
    std::filesystem::path MoveAside() {
        const std::string base = path.string() + ".corrupt-" + TimeStamp();
        std::filesystem::path target = base;
        std::error_code ec;
        // Two moves within one second share a stamp, so -1, -2 and so on are tried until a name is
        // free.
        for (int n = 1; std::filesystem::exists(target, ec); ++n) {
            target = base + "-" + std::to_string(n);
        }
        std::filesystem::rename(path, target, ec);
        // An empty path tells Open() that the file is still in place.
        if (ec) return {};
        const std::filesystem::path wal = path.string() + "-wal";
        if (std::filesystem::exists(wal, ec)) {
            // The log goes along under the matching name, because the moved file may need it to
            // show its last commits.
            std::filesystem::rename(wal, target.string() + "-wal", ec);
        }
        // A stale journal beside a fresh file would be replayed into it.
        std::filesystem::remove(path.string() + "-wal", ec);
        // The shared-memory file is an index that SQLite rebuilds from the log, so no copy is
        // kept.
        std::filesystem::remove(path.string() + "-shm", ec);
        return target;
    }
};

SettingsStore::SettingsStore(Logger logger) : impl_(std::make_unique<Impl>()) {
    impl_->log = std::move(logger);
}

SettingsStore::SettingsStore(LevelLogger logger) : impl_(std::make_unique<Impl>()) {
    impl_->levelLog = std::move(logger);
}

// May block for about kCloseWait while queued writes get their last tries. A moved-from store has
// no Impl and does nothing.
SettingsStore::~SettingsStore() {
    if (impl_) impl_->Close();
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;

// The target's own database is closed first, with its queue worked off, before it takes over the
// other's.
SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    if (this != &other) {
        if (impl_) impl_->Close();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

bool SettingsStore::Open(const std::filesystem::path& dbFile, std::string* error) {
    return Open(dbFile, Options{}, error);
}

// Opens normally if it can. If the folder or file system cannot be written it falls back to
// reading; if the file is damaged it moves that aside and starts an empty one. Handlers set
// earlier are kept.
bool SettingsStore::Open(const std::filesystem::path& dbFile, const Options& options, std::string* error) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    // Runs while the old path is still set, so losses from the previous database are reported
    // under its name.
    m.Close();
    m.path = dbFile;
    m.opts = options;
    auto fail = [&](const std::string& why) {
        const std::string line = m.path.string() + ": " + why;
        m.Log("settings: cannot open " + line);
        if (error) *error = line;
        return false;
    };

    if (const std::filesystem::path dir = dbFile.parent_path(); !dir.empty()) {
        std::string why;  // names the folder already
        if (!CreateDirectories(dir, &why)) {
            m.Log("settings: cannot open " + m.path.string() + ": " + why);
            if (error) *error = why;
            return false;
        }
    }

    std::string detail;
    // TryOpen sets this only to true, so the value from an earlier database has to be cleared
    // here.
    m.readOnly = false;
    int rc = m.TryOpen(options, &detail);
    if (rc == SQLITE_OK) return true;
    if (!IsCorruption(rc)) {
        // One rule for whatever can only be read (the file, its folder, the file system):
        // play with what is there, refuse every write, and say which it is.
        const std::filesystem::path dir = dbFile.parent_path().empty() ? "." : dbFile.parent_path();
        struct statvfs fs {};
        const bool roFs = ::statvfs(dir.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
        const bool roDir = ::access(dir.c_str(), W_OK) != 0;
        // Other failures, such as a lock, stay errors. The two causes are tested apart so that the
        // log can name the right one.
        if ((roFs || roDir) && m.OpenForReadingOnly(&detail)) {
            m.Log("settings: " + (roFs ? "the file system of " + dir.string() : "the data folder " + dir.string()) +
                  " can only be read; the game plays, and nothing the player does will be saved (" + detail + ")");
            return true;
        }
        return fail(detail);
    }

    const std::filesystem::path aside = m.MoveAside();
    if (aside.empty()) return fail(detail + "; could not move it aside");
    m.Log("settings: " + m.path.string() + " is not a usable settings database (" + detail + "); moved it to " +
          aside.string() + " and started a fresh one");
    // The path is free now, so this creates an empty database. A second failure is final.
    rc = m.TryOpen(options, &detail);
    if (rc == SQLITE_OK) return true;
    return fail(detail);
}

bool SettingsStore::OpenInFolder(const std::filesystem::path& dataFolder, std::string* error) {
    return Open(dataFolder / kFileName, error);
}

// False for a moved-from store as well, whose impl_ is null; methods that use `db` test this
// first.
bool SettingsStore::IsOpen() const {
    return impl_ && impl_->db;
}

void SettingsStore::Close() {
    if (impl_) impl_->Close();
}

const std::filesystem::path& SettingsStore::Path() const {
    // Gives the reference something lasting to point to when there is no Impl.
    static const std::filesystem::path kNone;
    return impl_ ? impl_->path : kNone;
}

namespace {

// A queued value read back the way the database would give it.
Number NumberOf(const Op& op) {
    // Text leaves `ok` false without being parsed, so a pending "2" is not a number. This agrees
    // with the table, where rows marked 'text' are refused as numbers.
    Number n;
    if (const auto* i = std::get_if<std::int64_t>(&op.value)) {
        n.ok = n.isInt = true;
        n.i = *i;
    } else if (const auto* d = std::get_if<double>(&op.value)) {
        n.ok = true;
        n.d = *d;
    }
    return n;
}

}  // namespace

int SettingsStore::GetInt(std::string_view key, int def) const {
    return ReadInt(key, def, nullptr);
}

// Missing stands for no row, a pending delete or a closed store; Unreadable for a value that is
// not a number or a failed query. `def` is returned in all these cases.
int SettingsStore::ReadInt(std::string_view key, int def, ReadState* state) const {
    ReadState st = ReadState::Missing;
    int out = def;
    auto unreadable = [&](const char* what) {
        st = ReadState::Unreadable;
        // GetInt stays quiet for tools; the game's reads come through here with a state.
        if (state && impl_->reportedUnreadable.emplace(key).second) {
            impl_->Log("settings: '" + std::string(key) + "' in " + impl_->path.string() + " holds " + what +
                           ", not a number; reading it as " + std::to_string(def),
                       LogLevel::Warning);
        }
    };
    if (!IsOpen()) {
        if (state) *state = st;
        return def;
    }
    if (const Op* op = impl_->Pending(key)) {
        // A pending delete leaves the state at Missing, although the table may still hold the row.
        if (op->kind == Op::Kind::Set) {
            const Number n = NumberOf(*op);
            if (n.ok) {
                st = ReadState::Value;
                out = ToInt(n);
            } else {
                unreadable("text");
            }
        }
        if (state) *state = st;
        return out;
    }
    Use u(impl_->get);
    BindText(u.get(), 1, key);
    const int rc = sqlite3_step(u.get());
    if (rc == SQLITE_ROW) {
        const StoredType t = TypeOf(u.get(), 0);
        const int col = sqlite3_column_type(u.get(), 1);
        const char* what = col == SQLITE_NULL ? "NULL" : col == SQLITE_BLOB ? "a blob" : "text";
        // A row marked 'text' is refused even if its value is numeric, while a row marked 'int'
        // that holds the text '2' gets through NumberAt and reads as 2.
        if (t != StoredType::Int && t != StoredType::Float) {
            unreadable(t == StoredType::Text ? "text" : what);
        } else if (const Number n = NumberAt(u.get(), 1); n.ok) {
            st = ReadState::Value;
            out = ToInt(n);
        } else {
            unreadable(what);
        }
    } else if (rc != SQLITE_DONE) {
        impl_->LogFailure("read", key);
        st = ReadState::Unreadable;
    }
    if (state) *state = st;
    return out;
}

// Searches in the same order as ReadInt but gives `def` for an unreadable value without a word; a
// failed query is still logged.
float SettingsStore::GetFloat(std::string_view key, float def) const {
    if (!IsOpen()) return def;
    if (const Op* op = impl_->Pending(key)) {
        if (op->kind != Op::Kind::Set) return def;
        const Number n = NumberOf(*op);
        return n.ok ? ToFloat(n) : def;
    }
    Use u(impl_->get);
    BindText(u.get(), 1, key);
    const int rc = sqlite3_step(u.get());
    if (rc == SQLITE_ROW) {
        const StoredType t = TypeOf(u.get(), 0);
        if (t != StoredType::Int && t != StoredType::Float) return def;
        const Number n = NumberAt(u.get(), 1);
        return n.ok ? ToFloat(n) : def;
    }
    if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
    return def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    return ReadString(key, def, nullptr);
}

// Numbers are not turned into text here: a pending number, or a row marked 'int' or 'float', is
// Unreadable.
std::string SettingsStore::ReadString(std::string_view key, std::string_view def, ReadState* state) const {
    auto done = [&](ReadState st, std::string value) {
        if (state) *state = st;
        return value;
    };
    auto unreadable = [&](const char* what) {
        // GetString stays quiet for tools; the game's reads come through here with a state.
        if (state && impl_->reportedUnreadable.emplace(key).second) {
            impl_->Log("settings: '" + std::string(key) + "' in " + impl_->path.string() + " holds " + what +
                           ", not text; reading it as \"" + std::string(def) + "\"",
                       LogLevel::Warning);
        }
        return done(ReadState::Unreadable, std::string(def));
    };
    if (!IsOpen()) return done(ReadState::Missing, std::string(def));
    if (const Op* op = impl_->Pending(key)) {
        if (op->kind != Op::Kind::Set) return done(ReadState::Missing, std::string(def));
        if (const auto* text = std::get_if<std::string>(&op->value)) return done(ReadState::Value, *text);
        return unreadable("a number");
    }
    Use u(impl_->get);
    BindText(u.get(), 1, key);
    const int rc = sqlite3_step(u.get());
    if (rc == SQLITE_ROW) {
        const int col = sqlite3_column_type(u.get(), 1);
        if (TypeOf(u.get(), 0) != StoredType::Text || col == SQLITE_NULL || col == SQLITE_BLOB)
            return unreadable(col == SQLITE_NULL ? "NULL" : col == SQLITE_BLOB ? "a blob" : "a number");
        // A number under the text type (seeded by hand) reads as its digits, as SQLite gives them.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(u.get(), 1));
        if (!t) return unreadable("NULL");
        // Built with the byte count, so text that contains zero bytes comes back whole.
        return done(ReadState::Value, std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(u.get(), 1))));
    }
    if (rc != SQLITE_DONE) {
        impl_->LogFailure("read", key);
        return done(ReadState::Unreadable, std::string(def));
    }
    return done(ReadState::Missing, std::string(def));
}

// True means written, queued behind a lock, or collected in a transaction. False means a closed
// store, or a write that was refused or failed. The other setters answer the same way.
bool SettingsStore::SetInt(std::string_view key, int value) {
    if (!IsOpen()) return false;
    return impl_->Write(Op{Op::Kind::Set, std::string(key), "int", std::int64_t{value}});
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    if (!IsOpen()) return false;
    if (std::isnan(value)) {
        // SQLite would store NaN as NULL; keep the old value instead.
        impl_->Log("settings: refused to store NaN under '" + std::string(key) + "'");
        return false;
    }
    // A double holds every float exactly, so the value reads back unchanged.
    return impl_->Write(Op{Op::Kind::Set, std::string(key), "float", static_cast<double>(value)});
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!IsOpen()) return false;
    return impl_->Write(Op{Op::Kind::Set, std::string(key), "text", std::string(value)});
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!IsOpen()) return false;
    // The newest pending change decides alone: a Set means present, either kind of delete means
    // absent.
    if (const Op* op = impl_->Pending(key)) return op->kind == Op::Kind::Set;
    Use u(impl_->has);
    BindText(u.get(), 1, key);
    const int rc = sqlite3_step(u.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->LogFailure("read", key);
    return rc == SQLITE_ROW;
}

std::vector<std::string> SettingsStore::KeysWithPrefix(std::string_view prefix) const {
    std::set<std::string> keys;
    if (!IsOpen()) return {};
    sqlite3_stmt* s = nullptr;
    // With LIKE, % and _ in the prefix would act as wildcards and ASCII case would be ignored. An
    // empty prefix compares '' with '' and so matches.
    if (sqlite3_prepare_v2(impl_->db, "SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1", -1, &s,
                           nullptr) == SQLITE_OK) {
        BindText(s, 1, prefix);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (t) keys.emplace(t, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        }
    }
    sqlite3_finalize(s);
    // What waits behind a lock counts as stored, as every read sees it.
    std::vector<const Op*> ops;
    for (const Batch& b : impl_->queue)
        for (const Op& op : b.ops) ops.push_back(&op);
    if (impl_->depth > 0)
        for (const Op& op : impl_->open.ops) ops.push_back(&op);
    // Replays the changes from oldest to newest over the table's keys. With a1 and a2 stored, a
    // queued delete of a1 and set of a3, the prefix "a" gives a2 and a3.
    for (const Op* op : ops) {
        if (op->kind == Op::Kind::DeleteAll) keys.clear();
        else if (op->key.compare(0, prefix.size(), prefix) == 0) {
            if (op->kind == Op::Kind::Set) keys.insert(op->key);
            else keys.erase(op->key);
        }
    }
    // The set leaves the keys sorted and without duplicates.
    return {keys.begin(), keys.end()};
}

bool SettingsStore::DeleteKey(std::string_view key) {
    if (!IsOpen()) return false;
    // Type and value are fillers that Step() does not bind for a delete. Deleting a key that does
    // not exist succeeds.
    return impl_->Write(Op{Op::Kind::Delete, std::string(key), "int", std::int64_t{0}});
}

bool SettingsStore::DeleteAll() {
    if (!IsOpen()) return false;
    return impl_->Write(Op{Op::Kind::DeleteAll, {}, "int", std::int64_t{0}});
}

// True may mean that the batch is only queued.
bool SettingsStore::Transact(const std::function<bool()>& body) {
    return RunTransaction(body, true);
}

// As the outermost transaction it runs `body` only with the write lock in hand and never queues,
// so true means committed.
bool SettingsStore::TransactNow(const std::function<bool()>& body) {
    return RunTransaction(body, false);
}

// A nested call runs its body, marks the whole transaction aborted if that fails, and returns the
// body's result without committing. The outermost call takes the lock where it can, and at the end
// commits, rolls back or hands the batch to Submit().
bool SettingsStore::RunTransaction(const std::function<bool()>& body, bool mayWait) {
    if (!IsOpen()) return false;
    Impl& m = *impl_;
    if (m.depth == 0) {
        m.open = Batch{};
        m.aborted = false;
        // Behind earlier waiting writes the lock cannot be taken without jumping the queue.
        m.live = !m.readOnly && m.queue.empty() &&
                 sqlite3_exec(m.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Transact goes on without the lock and submits its writes afterwards, so what the body
        // read may have changed by then.
        if (!m.live && !mayWait) {
            m.Log("settings: " + m.path.string() +
                      (m.readOnly ? " can only be read" : " is busy (another program holds it, or writes wait)") +
                      "; a change that must be stored at once was not made",
                  LogLevel::Warning);
            return false;
        }
    }
    // From here Write() collects into `open`, and Pending() searches it.
    ++m.depth;
    const bool ok = body();
    // One failing nested body discards the outer writes too, even if the outer body returns true.
    if (!ok) m.aborted = true;
    if (--m.depth > 0) return ok;
    // `depth` is back to zero, so a write made by a handler from here on goes straight to
    // Submit().
    Batch batch = std::move(m.open);
    m.open = Batch{};
    bool stored = false;
    if (m.live) {
        m.live = false;
        std::string why;
        if (m.aborted) {
            // The body's changes were only collected, so this has no rows to undo and just
            // releases the lock.
            sqlite3_exec(m.db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (++batch.attempts, m.Apply(batch, &why, true) == SQLITE_OK) {
            stored = true;
        } else if (mayWait) {
            // Apply() has already rolled back, so Submit() starts over with its own BEGIN.
            stored = m.Submit(std::move(batch));  // its own tries, or the queue
        } else {
            m.GiveUp(batch, why);
        }
    } else {
        // An aborted batch is dropped without counting as a failed write.
        stored = !m.aborted && m.Submit(std::move(batch));
    }
    std::vector<std::function<void()>> after;
    // Swapped out first, so a callback that runs another transaction does not change the list
    // being walked. The callbacks run after an abort as well.
    after.swap(m.afterTransaction);
    for (auto& fn : after) fn();
    return stored;
}

bool SettingsStore::InTransaction() const {
    return impl_ && impl_->depth > 0;
}

// Outside a transaction `fn` runs at once; inside, it waits for the outermost one to end, not just
// a nested one.
void SettingsStore::AfterTransaction(std::function<void()> fn) {
    if (InTransaction()) {
        impl_->afterTransaction.push_back(std::move(fn));
    } else if (fn) {
        fn();
    }
}

void SettingsStore::Pump() {
    Pump(SteadySeconds());
}

// Retries the queue and times the waiting notices. `now` is in seconds and must come from the same
// clock each time, as it is compared with values kept from earlier calls.
void SettingsStore::Pump(double now) {
    if (!IsOpen()) return;
    Impl& m = *impl_;
    // The queue only tries: a lock still held now costs the frame nothing. The next frame's
    // own calls get their allowance back.
    m.waited = m.allowance;
    m.Drain();
    m.waited = std::chrono::microseconds(0);
    if (m.queue.empty()) {
        m.queuedSince = -1;
        return;
    }
    // The wait counts from the first Pump() that finds the queue filled, not from the write. If
    // that is at 10 s, the first notice is due at 13 s, and the next 30 s after that one was
    // given.
    if (m.queuedSince < 0) {
        m.queuedSince = now;
        m.nextWaitingNotice = now + kWaitingNoticeAfter;
    }
    if (now >= m.nextWaitingNotice) {
        m.nextWaitingNotice = now + kWaitingNoticeEvery;
        const double waiting = now - m.queuedSince;
        m.Log("settings: " + std::to_string(m.queue.size()) + " changes have waited " +
                  std::to_string(static_cast<long long>(waiting)) + " s for " + m.path.string() +
                  "; a kill now would lose them",
              LogLevel::Warning);
        if (m.onWaiting) m.onWaiting(waiting);
    }
}

// Creates an Impl for a moved-from store, so a handler can be set before Open(), which keeps it.
void SettingsStore::SetWaitingHandler(std::function<void(double)> handler) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->onWaiting = std::move(handler);
}

// Takes a loss noticed by the caller along the same path as GiveUp(): counter, log, handler.
void SettingsStore::ReportLostWrite(const std::string& line) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    ++impl_->failedWrites;
    impl_->Log(line);
    if (impl_->onWriteFailed) impl_->onWriteFailed();
}

bool SettingsStore::IsReadOnly() const {
    return impl_ && impl_->readOnly;
}

// False means that changes were given up, not that they are still waiting.
bool SettingsStore::Flush(std::chrono::milliseconds maxWait) {
    if (!impl_) return true;
    return impl_->Flush(maxWait);
}

// Counts queued batches: a transaction of ten changes is one, and the transaction still open is
// not included.
std::size_t SettingsStore::PendingWrites() const {
    return impl_ ? impl_->queue.size() : 0;
}

int SettingsStore::FailedWrites() const {
    return impl_ ? impl_->failedWrites : 0;
}

// The handler runs inside the call that lost the write, before a setter or Pump() has returned.
void SettingsStore::SetWriteFailedHandler(std::function<void()> handler) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->onWriteFailed = std::move(handler);
}

}  // namespace pd
