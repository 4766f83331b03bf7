/*
 * Appends JSON records to one file, a line each, through a C stdio handle that the object owns. A
 * null handle means closed: Append then returns false without logging.
 */
#include "platform/JsonLinesLog.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace pd::platform {

JsonLinesLog::~JsonLinesLog() {
    Close();
}

bool JsonLinesLog::Open(const std::filesystem::path& file) {
    Close();
    path_ = file;
    file_ = std::fopen(file.c_str(), "ab");
    if (!file_) {
        Log::Error("cannot open " + file.string() + " for appending: " + std::strerror(errno));
        return false;
    }
    reportedError_ = false;
    return true;
}

void JsonLinesLog::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool JsonLinesLog::Append(const Json& record) {
    if (!file_) return false;
    std::string line = JsonDump(record);
    line.push_back('\n');
    bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    // Only the first failed write after an Open is logged, so a full disk does not flood the log;
    // every failure still returns false.
    if (!ok && !reportedError_) {
        reportedError_ = true;
        Log::Error("cannot write to " + path_.string() + ": " + std::strerror(errno));
    }
    return ok;
}

}  // namespace pd::platform
