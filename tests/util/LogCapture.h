/*
 * Registers a log sink that appends to a vector, which tests then search by substring.
 */
#pragma once
// Collects the log's error and warning lines while alive, with the console echo off.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace pd::test {

class LogCapture {
public:
    LogCapture() {
        Log::SetEcho(false);
        id_ = Log::AddSink([this](LogLevel l, const std::string& m) {
            if (l != LogLevel::Info) lines.push_back(m);
        });
    }
    ~LogCapture() {
        Log::RemoveSink(id_);
        Log::SetEcho(true);
    }
    // The sink holds this object's address, so a copy would also remove the same id twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Mentions(const std::string& text) const { return Count(text) > 0; }
    // Counts matching lines, not occurrences: "a" in the one line "banana" gives 1.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

}  // namespace pd::test
