#pragma once
// Engine log: info, warning and error lines to stderr and, once opened, to a log file.
#include <functional>
#include <string>

namespace pd {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(const std::string& msg);
void Warning(const std::string& msg);
void Error(const std::string& msg);
void Write(LogLevel level, const std::string& msg);
// Opens (appends to) the log file; false when it cannot be opened.
bool OpenFile(const std::string& path);
void CloseFile();
// Tests read what was logged through this hook; it sees every line after the level tag.
using Sink = std::function<void(LogLevel, const std::string&)>;
int AddSink(Sink sink);
void RemoveSink(int id);
// Quiet mode keeps stderr clean (tests); the file and sinks still get every line.
void SetEcho(bool echoToStderr);
}  // namespace Log

}  // namespace pd
