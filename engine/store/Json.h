#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pd {

// Records keep the field order they were built or read in.
using Json = nlohmann::ordered_json;

// Deeper nesting than this is refused on parse: no record of ours comes close,
// and code walking a hostile tree recursively must not run out of stack.
inline constexpr int kMaxJsonDepth = 256;

// Compact text without spaces, fields in order: {"Data":[3,7,12]}.
// Never throws: invalid UTF-8 in a string is replaced rather than refused.
std::string JsonDump(const Json& value);

// nullopt on any syntax error or excessive nesting, with the reason
// ("line 1, column 5: ...") in `error`. Never throws.
std::optional<Json> JsonParse(std::string_view text, std::string* error = nullptr);

// File forms: the error names the file. Saving replaces the file atomically.
std::optional<Json> LoadJsonFile(const std::filesystem::path& path, std::string* error = nullptr);
bool SaveJsonFile(const std::filesystem::path& path, const Json& value, std::string* error = nullptr);

}  // namespace pd
