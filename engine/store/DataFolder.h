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

// Resolves the folder as above from the real environment and creates it.
// On failure `error` names the folder and the reason.
std::optional<std::filesystem::path> OpenDataFolder(std::string_view explicitDir, std::string* error = nullptr);

}  // namespace pd
