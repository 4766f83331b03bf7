/*
 * Gives the SDK's log lines a shared prefix and severity, and reads yes/no texts.
 */
#include "game/sdk/NB_Utils.h"

#include "engine/core/Log.h"

namespace NimbrelSDK {

void NB_Utils::Log(const std::string& message, LogType type) {
    std::string line = kPrefix + message;
    switch (type) {
        case LogType::Warning: pd::Log::Warning(line); break;
        case LogType::Log: pd::Log::Info(line); break;
        default: pd::Log::Error(line); break;
    }
}

bool NB_Utils::StringToBool(const std::string& s) {
    std::string lower = s;
    // Folds ASCII letters only, independent of locale: "TRUE" is true, "true " with a space is
    // not.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "true";
}

}  // namespace NimbrelSDK
