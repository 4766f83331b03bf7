/*
 * Reads whole files within a size limit and replaces files so that a reader never meets a
 * half-written one. A write resolves links to the real target, fills a temporary file beside it,
 * flushes that, renames it over the target and flushes the folder; the order of these steps is
 * what makes it hold across a crash. The readers share ReadWhole, which gets its descriptor from
 * OpenRegularForReading. Failures come back as a return value plus an optional message built by
 * SetError.
 */
#include "engine/store/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/store/PersistentSync.h"

namespace pd {
namespace {

// An err of 0 means there is no system error to add to the message.
void SetError(std::string* error, const std::filesystem::path& path, std::string_view what, int err = 0) {
    if (!error) return;
    *error = path.string() + ": " + std::string(what);
    if (err != 0) *error += std::string(": ") + std::strerror(err);
}

// write may take only part of the data: if 4096 of 10000 bytes go out, the loop continues with the
// remaining 5904. On failure errno is still that of the write, and the caller reports it.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A bare name such as "a.json" has an empty parent, which open would reject.
std::filesystem::path ParentOrDot(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// The rename is only durable once the folder entry itself is on disk.
// Returns 0 or the errno of the failure.
int SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // Some file systems cannot sync a folder; the rename itself has happened.
    const int err = (rc == 0 || errno == EINVAL || errno == EROFS) ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace

bool ResolveWriteTarget(const std::filesystem::path& path, std::filesystem::path* target, std::string* error) {
    std::filesystem::path at = path;
    // The limit ends a loop of links that point at each other.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // A missing file is a valid target, so writing through a link whose target does not
            // exist creates that target.
            if (errno == ENOENT) {
                *target = at;
                return true;
            }
            SetError(error, path, "cannot look at the file", errno);
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            *target = at;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            SetError(error, path, "exists and is not a regular file; refusing to replace it");
            return false;
        }
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(at, ec);
        if (ec) {
            SetError(error, path, "cannot read the link", ec.value());
            return false;
        }
        // A relative link counts from the folder that holds it: /data/a.json linking to ../b/x
        // leads to /data/../b/x.
        at = link.is_absolute() ? link : ParentOrDot(at) / link;
    }
    SetError(error, path, "too many levels of links");
    return false;
}

bool WriteFileAtomic(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes, std::string* error) {
    // Catches paths that end in a slash, such as "dir/".
    if (requested.filename().empty()) {
        SetError(error, requested, "not a file name");
        return false;
    }
    // A link is written through (its target is replaced, the link stays); a FIFO, a device
    // or a folder is never replaced by an ordinary file.
    std::filesystem::path path;
    if (!ResolveWriteTarget(requested, &path, error)) return false;
    // The folder of the resolved target, not of the link: rename cannot move a file across file
    // systems, so the temporary has to sit beside what it replaces.
    const std::filesystem::path dir = ParentOrDot(path);
    // Hidden and with a random tail, so nothing that lists the folder mistakes it
    // for the real file.
    std::string tmpl = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        SetError(error, path, "cannot create a temporary file", errno);
        return false;
    }
    // mkstemp has written the real name into tmpl by now, so this copy cannot be made earlier.
    const std::filesystem::path tmp = tmpl;
    // The caller's errno arrives by value, before close and unlink can change it. Only for use
    // while fd is open.
    auto fail = [&](std::string_view what, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, path, what, err);
        return false;
    };
    // mkstemp makes the file private; the game's files are ordinary ones.
    if (::fchmod(fd, 0644) != 0) return fail("cannot set permissions", errno);
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("write failed", errno);
    // The content must reach the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return fail("flush failed", errno);
    // The descriptor is not to be used after close, even a failed one, so from here on errors
    // clean up without the fail helper.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, path, "close failed", err);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, path, "cannot replace the file", err);
        return false;
    }
    if (const int err = SyncDirectory(dir); err != 0) {
        // The new content is in place; only its durability across a power cut is
        // in doubt. Report it without undoing anything.
        SetError(error, path, "written, but the folder could not be flushed", err);
        // Called on this path too, because the file has changed even though false is returned.
        PersistentFilesChanged();
        return false;
    }
    PersistentFilesChanged();
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

namespace {

// Reads up to maxBytes into a vector or string. A longer file is an error, unless upToLimit is
// set, when the result is simply cut at the limit.
template <class Buffer> std::optional<Buffer> ReadWhole(const std::filesystem::path& path, std::string* error,
                                                        std::size_t maxBytes, bool upToLimit = false) {
    const int fd = OpenRegularForReading(path, error);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        SetError(error, path, "cannot read", errno);
        return std::nullopt;
    }
    // Only a first guess for the buffer; the loop below decides the real length.
    std::size_t size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (size > maxBytes) {
        if (!upToLimit) {
            ::close(fd);
            SetError(error, path, "file too large (" + std::to_string(st.st_size) + " bytes)");
            return std::nullopt;
        }
        size = maxBytes;
    }
    Buffer out;
    out.resize(size);
    std::size_t got = 0;
    // The size can change under us; read until end of file, within the limit.
    for (;;) {
        if (got == out.size()) {
            if (out.size() >= maxBytes) {
                if (upToLimit) break;  // the start was all that was asked for
                // The buffer is full at the limit. One more byte tells a file that ends exactly
                // there, which is accepted, from a longer one, which is refused.
                char probe;
                const ssize_t n = ::read(fd, &probe, 1);
                if (n == 0) break;
                ::close(fd);
                SetError(error, path, n < 0 ? "read failed" : "file too large", n < 0 ? errno : 0);
                return std::nullopt;
            }
            // A 10-byte file fills its buffer, which then grows to 4106; the next read returns 0
            // and the loop ends, leaving the final resize to cut it back to 10.
            out.resize(std::min(maxBytes, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            SetError(error, path, "read failed", err);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

}  // namespace

int OpenRegularForReading(const std::filesystem::path& path, std::string* error) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, path, "cannot open", errno);
        return -1;
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file examined is the one that will
    // be read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, path, "not a regular file");
        return -1;
    }
    // O_NONBLOCK was needed only for the open; callers get an ordinary blocking descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<std::vector<std::uint8_t>> ReadStart(const std::filesystem::path& path, std::size_t count,
                                                   std::string* error) {
    // Here count is the limit, so a longer file is cut rather than refused, and a count of 0 gives
    // an empty result.
    return ReadWhole<std::vector<std::uint8_t>>(path, error, count, true);
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path, std::string* error,
                                                   std::size_t maxBytes) {
    return ReadWhole<std::vector<std::uint8_t>>(path, error, maxBytes);
}

std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error, std::size_t maxBytes) {
    return ReadWhole<std::string>(path, error, maxBytes);
}

bool CreateDirectories(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder's presence decides, not ec, so one that already exists counts as success.
    if (std::filesystem::is_directory(dir)) return true;
    SetError(error, dir, ec ? "cannot create folder: " + ec.message() : "not a folder");
    return false;
}

int RemoveStaleTemporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    int removed = 0;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // For ".a.json.tmp-Ab12Cd" the tag is at 7 and the length is 18, leaving 11: five for
        // ".tmp-" and six random characters. A tag below 2 means no file name stands between the
        // dot and the tag. The last match is used because the name itself may contain ".tmp-".
        const std::size_t tag = name.rfind(".tmp-");
        // The shape WriteFileAtomic makes: a leading dot, the name, ".tmp-" and six characters.
        if (name.size() < 2 || name[0] != '.' || tag == std::string::npos || tag < 2 || name.size() - tag != 11 ||
            !entry.is_regular_file(ec)) {
            continue;
        }
        // A file that cannot be removed is left in place and not counted.
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace pd
