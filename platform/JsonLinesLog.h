#pragma once
// An append-only log of JSON lines (analytics.jsonl, attribution.jsonl). Each line is
// written whole and flushed at once, so a killed process loses at most the line in flight.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/Json.h"

namespace pd::platform {

class JsonLinesLog {
public:
    JsonLinesLog() = default;
    ~JsonLinesLog();
    JsonLinesLog(const JsonLinesLog&) = delete;
    JsonLinesLog& operator=(const JsonLinesLog&) = delete;

    // Opens for appending, creating the file. False (and one error line) if it cannot.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool Append(const Json& record);
    const std::filesystem::path& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    bool reportedError_ = false;
};

}  // namespace pd::platform
