#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
// Reading a key under another type: int and float convert to each other
// (a float rounds to the nearest int); text never converts, it gives the
// default. A missing key gives the default and creates nothing.
class SettingsStore {
 public:
  using Logger = std::function<void(const std::string&)>;

  static constexpr const char* kFileName = "settings.db";

  struct Options {
    // WAL with synchronous=NORMAL already keeps every committed write through a
    // killed process. FULL also syncs each commit to the disk, which guards the
    // last writes against a power cut at the price of a flush per write.
    bool syncEveryCommit = false;
  };

  // Errors go to `logger`, or to std::clog when none is given.
  explicit SettingsStore(Logger logger = {});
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
  bool Open(const std::filesystem::path& dbFile, const Options& options,
            std::string* error = nullptr);
  // Opens `<dataFolder>/settings.db`.
  bool OpenInFolder(const std::filesystem::path& dataFolder, std::string* error = nullptr);
  bool IsOpen() const;
  void Close();
  const std::filesystem::path& Path() const;

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;

  // False (and one logged line) when the write could not be committed.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pd
