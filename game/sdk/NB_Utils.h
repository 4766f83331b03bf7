#pragma once
// Small helpers shared by the SDK: its log lines and the 0/1 encoding of yes/no values.
#include <string>

namespace NimbrelSDK {

enum class LogType { Error, Assert, Warning, Log, Exception };

class NB_Utils {
public:
    static constexpr const char* kPrefix = "====> Nimbrel SDK: ";
    // Warning for Warning, information for Log, error for every other type.
    static void Log(const std::string& message, LogType type = LogType::Log);
    static bool IntToBool(int i) { return i == 1; }
    static int BoolToInt(bool b) { return b ? 1 : 0; }
    // The lower-cased text equals "true".
    static bool StringToBool(const std::string& s);
};

}  // namespace NimbrelSDK
