// Settings reads and writes through SettingsStore against the same work done
// straight on SQLite (same file layout, pragmas, SQL and prepared statements),
// measured in one run, the two sides taking turns. Prints store/raw ratios at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "bench/common/Medians.h"
#include "engine/store/SettingsStore.h"

namespace {

// The read benchmarks store one row for each of these keys before timing starts, so their lookups
// find a row.
constexpr int kKeys = 64;

// Builds the names Unlock_Catalog0 to Unlock_Catalog63 ahead of the timed loops, so string
// formatting is not part of what is measured.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("Unlock_Catalog" + std::to_string(i));
    return keys;
}

// mkdtemp overwrites the six X characters in place, which is why the template is a writable
// string. Each call yields a new directory, so every benchmark function starts from an empty
// database.
std::filesystem::path FreshDir() {
    std::string tmpl = "/tmp/pd-store-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

// Has to be declared before the store or Raw that uses the directory: locals are destroyed in
// reverse order, so the database is closed before its files are removed. The error_code overload
// keeps the destructor from throwing.
struct Cleanup {
    std::filesystem::path dir;
    ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The baseline: what SettingsStore does, with nothing around it.
class Raw {
public:
    explicit Raw(const std::filesystem::path& file) {
        // NOMUTEX drops SQLite's lock around the connection, which holds only as long as one
        // thread at a time uses this object.
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db_, 2000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // In WAL mode, NORMAL leaves out the sync at each commit and syncs at checkpoints, so the
        // write benchmarks do not time a disk flush per call.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // The table has to exist before the statements below are prepared, because SQLite resolves
        // table and column names at prepare time. The value column has no declared type, so
        // integers and text are stored as they were bound.
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL "
                     "CHECK(type IN ('int','float','text')), value)",
                     nullptr, nullptr, nullptr);
        // Both statements are compiled once here and reused; a call then costs only bind, step and
        // reset. The persistent flag tells SQLite that they will be kept for long.
        sqlite3_prepare_v3(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &get_,
                           nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = "
                           "excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // statements.
    ~Raw() {
        sqlite3_finalize(get_);
        sqlite3_finalize(set_);
        sqlite3_close(db_);
    }
    // Returns def when the key has no row. The key is bound without a copy, so it must stay alive
    // through the step; the next call binds its own key before stepping again.
    int GetInt(const std::string& key, int def) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int out = def;
        if (sqlite3_step(get_) == SQLITE_ROW) out = sqlite3_column_int(get_, 1);
        // Ends the read that the step began, so no old snapshot is held open between calls.
        // Bindings survive a reset.
        sqlite3_reset(get_);
        return out;
    }
    std::string GetString(const std::string& key) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string out;
        if (sqlite3_step(get_) == SQLITE_ROW) {
            // The text has to be copied out before the reset, since SQLite's pointer is valid only
            // until the statement is stepped, reset or finalized.
            out.assign(reinterpret_cast<const char*>(sqlite3_column_text(get_, 1)),
                       static_cast<std::size_t>(sqlite3_column_bytes(get_, 1)));
        }
        sqlite3_reset(get_);
        return out;
    }
    // There is no surrounding transaction, so each call commits on its own and the measured time
    // includes that commit. A successful INSERT gives no rows, hence the test for SQLITE_DONE.
    bool SetInt(const std::string& key, int value) {
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(set_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(set_, 3, value);
        const bool ok = sqlite3_step(set_) == SQLITE_DONE;
        sqlite3_reset(set_);
        return ok;
    }
    bool SetString(const std::string& key, const std::string& value) {
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(set_, 2, "text", 4, SQLITE_STATIC);
        // The length is passed explicitly, so SQLite does not have to search for a terminator.
        sqlite3_bind_text(set_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(set_) == SQLITE_DONE;
        sqlite3_reset(set_);
        return ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
};

// At 23 characters this is longer than the 15 that libstdc++ keeps inside a string, so there a
// string read includes one heap allocation.
const std::string kRecord = R"({"Data":[3,7,12,15,21]})";

void BM_Store_GetInt(benchmark::State& state) {
    Cleanup c{FreshDir()};
    pd::SettingsStore store;
    store.OpenInFolder(c.dir);
    const auto keys = Keys();
    // Seeding all the keys keeps the timed reads on the found path; the -1 default is not expected
    // back.
    for (int i = 0; i < kKeys; ++i) store.SetInt(keys[static_cast<std::size_t>(i)], i);
    std::size_t k = 0;
    // The index wraps, so read 64 goes to key 0 again. DoNotOptimize keeps the compiler from
    // dropping a result that nobody uses.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[k++ % kKeys], -1));
}

void BM_Raw_GetInt(benchmark::State& state) {
    Cleanup c{FreshDir()};
    Raw raw(c.dir / "settings.db");
    const auto keys = Keys();
    // Same keys, values and order as the store side, so that the two differ only in the code
    // around SQLite.
    for (int i = 0; i < kKeys; ++i) raw.SetInt(keys[static_cast<std::size_t>(i)], i);
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.GetInt(keys[k++ % kKeys], -1));
}

void BM_Store_GetString(benchmark::State& state) {
    Cleanup c{FreshDir()};
    pd::SettingsStore store;
    store.OpenInFolder(c.dir);
    const auto keys = Keys();
    for (const auto& key : keys) store.SetString(key, kRecord);
    std::size_t k = 0;
    // The fallback is only an argument here, as every key was stored above.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString(keys[k++ % kKeys], "{}"));
}

void BM_Raw_GetString(benchmark::State& state) {
    Cleanup c{FreshDir()};
    Raw raw(c.dir / "settings.db");
    const auto keys = Keys();
    for (const auto& key : keys) raw.SetString(key, kRecord);
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.GetString(keys[k++ % kKeys]));
}

// Nothing is seeded: the first 64 iterations write new keys and the later ones overwrite them. The
// value grows with each pass, so key 0 gets 0, then 64, then 128, and no write repeats the stored
// value.
void BM_Store_SetInt(benchmark::State& state) {
    Cleanup c{FreshDir()};
    pd::SettingsStore store;
    store.OpenInFolder(c.dir);
    const auto keys = Keys();
    int v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.SetInt(keys[static_cast<std::size_t>(v % kKeys)], v));
        ++v;
    }
}

// Starts from an empty table like the store side, so both have the same mix of inserts and
// updates.
void BM_Raw_SetInt(benchmark::State& state) {
    Cleanup c{FreshDir()};
    Raw raw(c.dir / "settings.db");
    const auto keys = Keys();
    int v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.SetInt(keys[static_cast<std::size_t>(v % kKeys)], v));
        ++v;
    }
}

void BM_Store_SetString(benchmark::State& state) {
    Cleanup c{FreshDir()};
    pd::SettingsStore store;
    store.OpenInFolder(c.dir);
    const auto keys = Keys();
    std::size_t k = 0;
    // From the second round over the keys on, each write stores the text that is already there.
    for (auto _ : state) benchmark::DoNotOptimize(store.SetString(keys[k++ % kKeys], kRecord));
}

void BM_Raw_SetString(benchmark::State& state) {
    Cleanup c{FreshDir()};
    Raw raw(c.dir / "settings.db");
    const auto keys = Keys();
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.SetString(keys[k++ % kKeys], kRecord));
}

// The two sides take turns, one repetition each, so both see the same machine state
// (file I/O drifts over a run); the ratio uses the median of each side's repetitions.
constexpr int kRepetitions = 7;

// Queues raw, store, raw, store and so on for one operation before going to the next: 4
// operations, 7 repetitions and 2 sides make 56 runs. Repetitions share a name, and main asks the
// reporter for medians by that name.
void RegisterInterleaved() {
    struct Op {
        const char* name;
        void (*raw)(benchmark::State&);
        void (*store)(benchmark::State&);
    };
    const Op ops[] = {{"GetInt", BM_Raw_GetInt, BM_Store_GetInt},
                      {"GetString", BM_Raw_GetString, BM_Store_GetString},
                      {"SetInt", BM_Raw_SetInt, BM_Store_SetInt},
                      {"SetString", BM_Raw_SetString, BM_Store_SetString}};
    for (const Op& op : ops)
        for (int r = 0; r < kRepetitions; ++r) {
            benchmark::RegisterBenchmark((std::string("BM_Raw_") + op.name).c_str(), op.raw);
            benchmark::RegisterBenchmark((std::string("BM_Store_") + op.name).c_str(), op.store);
        }
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the flags it knows out of argv; whatever is left is reported as unknown and ends the
    // program before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterInterleaved();
    pd::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nstore/raw ratio of the medians of %d interleaved repetitions, real time (goal <= 1.5):\n",
                kRepetitions);
    // These names must match the ones in RegisterInterleaved, since the medians are looked up by
    // the joined string.
    for (const char* op : {"GetInt", "GetString", "SetInt", "SetString"}) {
        const double st = reporter.MedianNs(std::string("BM_Store_") + op);
        const double raw = reporter.MedianNs(std::string("BM_Raw_") + op);
        // Leaves out an operation without two positive medians and so keeps the division below
        // from a zero divisor.
        if (st <= 0 || raw <= 0) continue;
        std::printf("  %-10s store %8.1f ns  raw %8.1f ns  ratio %.2fx\n", op, st, raw, st / raw);
    }
    benchmark::Shutdown();
    return 0;
}
