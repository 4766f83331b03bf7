/*
 * Picks the folder for data that must outlive a run and, when asked, creates it. Choosing takes
 * the environment through a callback and creates nothing. Opening feeds it the real environment,
 * then makes the folder.
 */
#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/store/Files.h"

namespace pd {
namespace {

constexpr const char* kAppFolder = "paperdoll";

std::filesystem::path Absolute(const std::filesystem::path& p) {
    // With the error code, a failure to find the current folder does not throw: the path stays
    // relative but is still normalised, so "a/../b" becomes "b".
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
    if (const char* h = env("HOME"); h && *h) {
        // An unset or empty HOME falls through to the user database, so a process started with a
        // bare environment still finds its home.
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        return std::nullopt;
    }
    return Absolute(home / ".local" / "share" / kAppFolder);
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
