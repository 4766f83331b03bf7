#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace pd {

// The player's settings and progress: keys holding an int, a float or a text,
// kept in one SQLite database so that testers can read and seed it with the
// sqlite3 tool:
//
//   settings(key TEXT PRIMARY KEY,
//            type TEXT NOT NULL CHECK(type IN ('int','float','text')), value)
//
// Every Set* is its own committed transaction before it returns, and nothing
// is cached: every Get* reads the database, so a value seeded by hand while the
// game runs is seen on the next read. Main thread only.
//
// Changes that belong together (coins and what they bought) go through
// Transact(): all of its writes land in one commit, or none does.
//
// The main thread never waits long on another program's lock: a write that
// meets one is kept in a queue, in order, and retried by Pump() once a frame
// until it lands; reads see the queued values meanwhile. Close() (or Flush())
// waits a bounded time for the rest. A write that fails for another reason (a
// full disk, a read-only file) is retried a few times, then logged as an error,
// counted, and reported to the write-failed handler; nothing of it is kept.
//
// Reading a key under another type: int and float convert to each other
// (a float rounds to the nearest int); text never converts, it gives the
// default. A missing key gives the default and creates nothing.
class SettingsStore {
public:
    using Logger = std::function<void(const std::string&)>;
    // Lines with their level, for the game's log.
    using LevelLogger = std::function<void(LogLevel, const std::string&)>;

    static constexpr const char* kFileName = "settings.db";

    struct Options {
        // WAL with synchronous=NORMAL already keeps every committed write through a
        // killed process. FULL also syncs each commit to the disk, which guards the
        // last writes against a power cut at the price of a flush per write.
        bool syncEveryCommit = false;
        // How long the store may wait for a lock within one frame, all calls together.
        std::chrono::milliseconds frameWait{20};
        // Attempts of a write that fails for a reason other than a lock.
        int attempts = 3;
    };

    // Errors go to `logger`, or to std::clog when none is given.
    explicit SettingsStore(Logger logger = {});
    explicit SettingsStore(LevelLogger logger);
    ~SettingsStore();
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating it and its folder if needed) the database file `dbFile`.
    // A file that is not a sound settings database is moved aside as
    // "<file>.corrupt-<time>", logged, and a fresh one started. Gives false, with
    // the reason in `error`, only when no usable database could be opened.
    bool Open(const std::filesystem::path& dbFile, std::string* error = nullptr);
    bool Open(const std::filesystem::path& dbFile, const Options& options, std::string* error = nullptr);
    // Opens `<dataFolder>/settings.db`.
    bool OpenInFolder(const std::filesystem::path& dataFolder, std::string* error = nullptr);
    bool IsOpen() const;
    void Close();
    const std::filesystem::path& Path() const;

    int GetInt(std::string_view key, int def = 0) const;
    enum class ReadState { Missing, Value, Unreadable };
    // GetInt that also says whether a row was there and read as a number. An
    // unreadable row (text, NULL, a blob) gives `def` and one warning naming the key.
    int ReadInt(std::string_view key, int def, ReadState* state = nullptr) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    // GetString that also says whether a row was there and held text. A row of another
    // type (an int, NULL, a blob) gives `def` and one warning naming the key.
    std::string ReadString(std::string_view key, std::string_view def, ReadState* state) const;

    // True when the write was committed (or queued behind a lock); false, and one
    // logged error, when it could not be made. Inside Transact() the write joins
    // the transaction and the answer comes from Transact().
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The stored keys that start with `prefix`, in key order (waiting writes included).
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Runs `body`, whose writes form one transaction: true when they were all
    // committed (or queued together behind a lock), false when `body` gave false
    // (nothing is written) or the commit failed (nothing was written). Reads inside
    // `body` see its own writes. Nested calls join the outermost one.
    //
    // When nothing waits, the body runs inside the database's write transaction: what it
    // reads to decide its writes is what they land on, whoever else uses the file.
    bool Transact(const std::function<bool()>& body);
    // Transact for what the player is shown at once as owned (a purchase): stored now, or
    // not at all (false, nothing kept) when the database is held or writes wait.
    bool TransactNow(const std::function<bool()>& body);
    bool InTransaction() const;
    // Runs `fn` once the outermost transaction has ended, committed or not; at
    // once outside one. For notices that must follow what was stored.
    void AfterTransaction(std::function<void()> fn);

    // Retries queued writes, waiting no more than the frame's lock allowance.
    // Once a frame.
    void Pump();
    // The same, on the caller's clock in seconds; once writes have waited a few seconds on
    // it, the waiting handler hears of it, and again every half minute while it goes on.
    void Pump(double now);
    void SetWaitingHandler(std::function<void(double secondsWaiting)> handler);
    // Waits up to `maxWait` for the queued writes to land; true when none is left.
    // What is still queued afterwards is logged and counted as failed.
    bool Flush(std::chrono::milliseconds maxWait);
    std::size_t PendingWrites() const;
    // Writes given up on since the store was made.
    int FailedWrites() const;
    // Called after each write that was given up on.
    void SetWriteFailedHandler(std::function<void()> handler);
    // A piece of progress kept beside the store (a photograph file) that could not be
    // written: logged as an error, counted with the failed writes, and handled like one.
    void ReportLostWrite(const std::string& line);
    // Opened on a database, folder or file system that can only be read: the game reads
    // what is there and every write is refused and reported.
    bool IsReadOnly() const;

private:
    bool RunTransaction(const std::function<bool()>& body, bool mayWait);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pd
