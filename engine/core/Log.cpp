#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace pd::Log {
namespace {
struct State {
    FILE* file = nullptr;
    bool echo = true;
    // Ids only count up, so a removed sink's id is not handed out again.
    int nextSink = 1;
    std::map<int, Sink> sinks;
    // Pictures are decoded on threads of their own too, and a broken file says so from there.
    // Recursive: a sink may log.
    std::recursive_mutex lock;
};
State& S() {
    // Built on first use, so logging already works during static initialisation.
    static State s;
    return s;
}
const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}
}  // namespace

void Write(LogLevel level, const std::string& msg) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    // Errors reach stderr even in quiet mode.
    if (s.echo || level == LogLevel::Error) std::fprintf(stderr, "[%s] %s\n", Tag(level), msg.c_str());
    if (s.file) {
        std::time_t t = std::time(nullptr);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
        std::fprintf(s.file, "%s [%s] %s\n", buf, Tag(level), msg.c_str());
        // Flushed per line so the last messages survive a crash of the process.
        std::fflush(s.file);
    }
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, msg);
}
void Info(const std::string& msg) {
    Write(LogLevel::Info, msg);
}
void Warning(const std::string& msg) {
    Write(LogLevel::Warning, msg);
}
void Error(const std::string& msg) {
    Write(LogLevel::Error, msg);
}

bool OpenFile(const std::string& path) {
    CloseFile();
    S().file = std::fopen(path.c_str(), "a");
    return S().file != nullptr;
}
void CloseFile() {
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
}
int AddSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(S().lock);
    int id = S().nextSink++;
    S().sinks[id] = std::move(sink);
    return id;
}
void RemoveSink(int id) {
    std::lock_guard<std::recursive_mutex> hold(S().lock);
    S().sinks.erase(id);
}
void SetEcho(bool e) {
    S().echo = e;
}
}  // namespace pd::Log

#if defined(__SANITIZE_ADDRESS__)
// Every program links the log, so the sanitizer builds' defaults live here. GCC 12's runtime
// reads a loaded library's thread-local block (the GL driver's) that happens to start 16 bytes
// into a page as one with an old glibc header, and at exit LeakSanitizer's tracer dies on the
// bogus range that gives. Not watching __tls_get_addr avoids that; ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
