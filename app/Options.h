#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

namespace pd::app {

struct TimedFile {
    double time = 0;
    std::string file;
};

struct Options {
    std::string dataDir;
    std::string resourcesDir;
    int width = 0, height = 0;  // 0 = the mode's default
    bool headless = false;
    bool noRender = false;
    double fixedDt = 0;  // 0 = real clock in the window, 1/60 headless
    double runFor = -1;  // game seconds; <0 = until the window closes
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
    bool autoplayBuys = false;  // the autoplayer buys what it can afford now and then
    double autoplayHold = 0;    // seconds the autoplayer stays idle on each still moment; 0 = never
    std::string logFile;
    std::string memoryLog;  // peak resident set per second of running
    std::string frameLog;   // run time, process CPU and wall clock after every frame
    bool help = false;
};

// The limits of the clock options: a run longer than a week, or a step so small that a
// second takes more than ten thousand frames, would never finish.
inline constexpr double kMaxRunFor = 7 * 24 * 3600.0;
inline constexpr double kMinFixedDt = 1e-4;
inline constexpr double kMaxFrames = 1e8;

// Frames a fixed-clock run of runFor seconds takes at `step` seconds a frame: counted, not
// summed, so a long run ends on the frame it should (ten hours at 1/60 s: 2,160,000).
long long FixedFrames(double runFor, double step);

// Parses argv; on a bad option returns nullopt and sets error to one line naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace pd::app
