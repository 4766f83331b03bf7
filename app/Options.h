#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

namespace pd::app {

struct TimedFile {
    float time = 0;
    std::string file;
};

struct Options {
    std::string dataDir;
    std::string resourcesDir;
    int width = 0, height = 0;  // 0 = the mode's default
    bool headless = false;
    bool noRender = false;
    float fixedDt = 0;   // 0 = real clock in the window, 1/60 headless
    float runFor = -1;   // game seconds; <0 = until the window closes
    std::vector<TimedFile> screenshots;
    std::vector<TimedFile> dumps;
    std::string inputFile;
    std::string lang;  // "" = the device's
    bool offline = false;
    std::string remoteConfig;
    std::string ads = "fill";
    float adAutoclose = -1;
    std::string consent;  // "" = ask with the form
    std::optional<unsigned long long> seed;
    bool autoplay = false;
    std::string logFile;
    bool help = false;
};

// Parses argv; on a bad option returns nullopt and sets error to one line naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace pd::app
