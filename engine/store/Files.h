#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

// Files the game keeps (JSON records, photographs, the device id) are replaced
// atomically: a reader sees the old file or the new one, never half of either,
// and a kill -9 at any point leaves one of the two on disk.

// Writes to a temporary file in the same folder, flushes it to disk, renames it
// over `path` and flushes the folder. The folder must exist. On failure the old
// file is left as it was, the temporary is removed, and `error` (if given) says
// what went wrong, naming the file.
// A symbolic link is followed, and its target replaced; a target that exists and is not a
// regular file (a FIFO, a device, a folder) is refused and left alone.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

// Files larger than this are refused by the readers: nothing the game keeps comes
// close, and a huge file is either damage or mischief.
inline constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;

// Whole-file reads. A missing or unreadable file gives nullopt and, if asked, a
// one-line error naming the file.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path, std::string* error = nullptr,
                                                   std::size_t maxBytes = kMaxReadBytes);
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::size_t maxBytes = kMaxReadBytes);
// The first `count` bytes (fewer when the file is shorter) of a regular file.
std::optional<std::vector<std::uint8_t>> ReadStart(const std::filesystem::path& path, std::size_t count,
                                                   std::string* error = nullptr);

// Opens a file to read only when it is a regular one: a FIFO or a device would block or
// never end. Gives the descriptor, or -1 with `error` naming the file.
int OpenRegularForReading(const std::filesystem::path& path, std::string* error = nullptr);

// Removes the temporaries that WriteFileAtomic leaves in `dir` when the process dies
// mid-write (".<name>.tmp-XXXXXX"); gives how many went. Call at start, before any write.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

// Creates the folder and its parents; true if it exists afterwards.
bool CreateDirectories(const std::filesystem::path& dir, std::string* error = nullptr);

// The file a write to `path` lands in: `path` itself, or the end of its chain of links.
// False, with `error` naming the file, when that exists and is not a regular file.
bool ResolveWriteTarget(const std::filesystem::path& path, std::filesystem::path* target, std::string* error = nullptr);

}  // namespace pd
