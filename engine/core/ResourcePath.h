#pragma once
// Resource paths come from authored data and name files under the resources folder:
// relative, '/'-separated, no empty, "." or ".." parts, no backslash, colon or control
// characters, so none can reach outside the folder. Every loader checks with this.
#include <string_view>

namespace pd {

inline bool IsResourcePath(std::string_view path) {
    if (path.empty() || path.size() > 1024 || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (char c : path)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace pd
