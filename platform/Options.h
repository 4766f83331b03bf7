#pragma once
// What the command line says about the phone's services, plus the engine objects they use.
#include <string>

namespace pd {
class SettingsStore;
class Device;
}  // namespace pd

namespace pd::platform {

struct Options {
    std::string ads = "fill";  // --ads fill|nofill|fail: how ad loads answer
    float adAutoclose = -1;    // --ad-autoclose SEC: full-screen ads close themselves; <0 = never
    std::string consent;       // --consent accept|decline|error; empty = ask with the form
    std::string remoteConfig;  // --remote-config FILE: JSON object of remote values
    std::string dataDir;       // the persistent data folder (resolved); empty = the default one
    bool offline = false;      // --offline: every network answer fails
    std::string resourcesDir;  // the resources folder (the SDK's authored files)

    // The app's own store and device. When null the services open their own in dataDir
    // (tests, tools).
    SettingsStore* settings = nullptr;
    Device* device = nullptr;
};

// How a load is answered, from Options::ads.
enum class AdFill { Fill, NoFill, Fail };
AdFill ParseAdFill(const std::string& text);

// Shows only the last four characters of a key or unit id, for log lines.
std::string MaskSecret(const std::string& secret);

}  // namespace pd::platform
