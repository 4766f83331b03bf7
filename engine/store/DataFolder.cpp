/*
 * Works out which folder holds the game's data, creates it, and keeps a second process from using
 * it at the same time. OpenDataFolder resolves the path through DataFolderPath and makes the
 * folder, which has to exist before DataFolderLock::Acquire can create its lock file there. The
 * lock lasts as long as the object keeps its descriptor open.
 */
#include "engine/store/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/store/Files.h"

namespace pd {
namespace {

constexpr const char* kAppFolder = "paperdoll";

// Normalizing is purely textual: "saves/../data" under /home/u becomes /home/u/data without
// looking at the disk. If the current folder cannot be read, the path stays relative.
std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

}  // namespace

std::optional<std::filesystem::path> DataFolderPath(std::string_view explicitDir, const EnvLookup& env) {
    if (!explicitDir.empty()) return Absolute(std::filesystem::path(explicitDir));
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / kAppFolder;
    }
    std::filesystem::path home;
    // An empty HOME counts as unset and falls through to the user database.
    if (const char* h = env("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        return std::nullopt;
    }
    return Absolute(home / ".local" / "share" / kAppFolder);
}

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    // Closing the descriptor drops the flock; the lock file itself stays on disk.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string* error, std::string* note) {
    // A second open of the same file would conflict with this object's own flock, so the old lock
    // goes first. It is not restored if the new attempt fails.
    Release();
    const std::filesystem::path file = folder / ".lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock also works on a read-only descriptor, so an existing lock file that cannot be written
    // can still be locked.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (note)
            *note = "data folder " + folder.string() + ": cannot make its lock file (" + std::strerror(errno) +
                    "); another copy of the game would not be stopped";
        // Success without a lock: Held() stays false.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now, because pread and close can overwrite errno.
        const int err = errno;
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (error) {
            *error = "another copy of the game is already running on the data folder " + folder.string();
            if (err == EWOULDBLOCK && n > 0) *error += " (process " + std::string(pid, static_cast<size_t>(n)) + ")";
            else if (err != EWOULDBLOCK) *error += std::string(": ") + std::strerror(err);
            *error += "; close it first, or give this one another --data-dir";
        }
        return false;
    }
    // Who holds it, for the message a second copy gives.
    const std::string self = std::to_string(::getpid());
    // Emptied first, or writing 678 over 12345 would leave 67845. On a read-only descriptor the
    // truncation fails and the write is skipped, but the lock still holds.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, self.data(), self.size(), 0) < 0) {
        // Only the message loses its process number.
    }
    fd_ = fd;
    return true;
}

std::optional<std::filesystem::path> OpenDataFolder(std::string_view explicitDir, std::string* error) {
    std::optional<std::filesystem::path> dir =
        DataFolderPath(explicitDir, [](const char* name) { return std::getenv(name); });
    if (!dir) {
        if (error) *error = "data folder: no --data-dir, XDG_DATA_HOME or home folder to use";
        return std::nullopt;
    }
    if (!CreateDirectories(*dir, error)) return std::nullopt;
    return dir;
}

}  // namespace pd
