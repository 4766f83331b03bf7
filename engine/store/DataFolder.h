#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pd {

// Looks up an environment variable; null when unset. Lets tests resolve the
// folder without touching the real environment.
using EnvLookup = std::function<const char*(const char*)>;

// Where the game keeps what must outlive a run (settings, records, photographs):
// the folder given on the command line (--data-dir), else $XDG_DATA_HOME/paperdoll,
// else ~/.local/share/paperdoll. A relative folder is made absolute against the
// current folder. nullopt only when there is no home to fall back to.
std::optional<std::filesystem::path> DataFolderPath(std::string_view explicitDir, const EnvLookup& env);

// One copy of the game per data folder: two writing the same progress would lose each
// other's changes. The lock is the file ".lock" in the folder, held with flock() for the
// whole run, so it goes with the process however it ends (a kill -9 included).
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False, with `error` saying so and naming the folder, when another process holds it.
    // A folder where the lock file cannot be made (it can only be read) is not locked: nothing
    // can be written there by either copy; `note` says so.
    bool Acquire(const std::filesystem::path& folder, std::string* error, std::string* note = nullptr);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Resolves the folder as above from the real environment and creates it.
// On failure `error` names the folder and the reason.
std::optional<std::filesystem::path> OpenDataFolder(std::string_view explicitDir, std::string* error = nullptr);

}  // namespace pd
