// Peak memory (resident set) of the game on each of its screens, headless with drawing, next
// to the floor: an empty context of the same size with one clear, measured in the same run.
// The game plays itself (a fixed seed, so the same screens at the same times); its memory log
// gives the peak of each second, and the autoplayer's lines in its log tell which screen
// each second was on.
//
// A second run starts as a player back after three chapters (three photographs on disk), whom
// the autoplayer takes into the doll house first.
//
//   bench_memory [--game PATH] [--floor PATH] [--seconds N]
// --game measures another build of the game (the figures before a change).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bench/common/ReturningPlayer.h"

extern char** environ;

namespace {

constexpr double kGoalOverFloorMb = 100;  // dressing, the home diary, the doll house and the battle
constexpr double kGoalChapterMb = 250;    // a chapter's scene at 1080x1920

// Runs a child to its end; its peak resident set in MiB (for the game, only since its last
// memory-log line, which resets the mark), or -1 if it did not end cleanly.
double Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Step {
    double t;
    std::string what;
};

// What the autoplayer did and when, from the game's log.
std::vector<Step> Steps(const std::filesystem::path& log) {
    std::vector<Step> out;
    std::ifstream in(log);
    const std::regex line(R"(autoplay at ([0-9.]+) s: (.*)$)");
    for (std::string s; std::getline(in, s);) {
        std::smatch m;
        if (std::regex_search(s, m, line)) out.push_back({std::stod(m[1]), m[2]});
    }
    return out;
}

// The screen a second of running was on, from the last step before it (and, for a photo,
// the step after it: the makeup kit or the chapter's scene).
std::string ScreenAt(double t, const std::vector<Step>& steps) {
    if (steps.empty() || t < steps.front().t) return "boot and loading";
    std::size_t i = 0;
    while (i + 1 < steps.size() && steps[i + 1].t <= t) ++i;
    std::string what = steps[i].what;
    // Inside a battle (from entering it until its way back to the story), its own screens.
    bool inBattle = false;
    for (std::size_t k = 0; k <= i; ++k) {
        if (steps[k].what == "enter a battle") inBattle = true;
        if (steps[k].what == "back to the story") inBattle = false;
    }
    if (inBattle) {
        if (what == "enter a battle" || what == "reveal the battle's themes") return "battle theme draw";
        if (what.rfind("pick the ", 0) == 0) return "battle side choice";
        if (what.rfind("carry an item", 0) == 0) return "battle dress-up";
        if (what == "continue to the battle's makeup" || what.rfind("take a makeup", 0) == 0 ||
            what.rfind("carry the makeup", 0) == 0)
            return "battle makeup";
        return "battle judging";
    }
    if (what == "continue to the photo" && i + 1 < steps.size()) what = steps[i + 1].what;
    if (what.rfind("tap on through", 0) == 0 || what == "pick a doll" || what == "tear the paper open")
        return "doll selection";
    if (what.rfind("carry an item", 0) == 0 || what == "next story") return "dressing";
    if (what.rfind("take a makeup", 0) == 0 || what.rfind("carry the makeup", 0) == 0) return "makeup";
    if (what == "visit the doll house" || what == "done with the room") return "doll house";
    if (what.rfind("open room", 0) == 0 || what == "choose a free variant" || what == "buy a variant" ||
        what == "look under another tab" || what == "hang the newest photograph")
        return "doll house room";
    if (what == "tap the bubble on")
        // The diary writes its page once the last bubble has gone.
        return (i + 1 < steps.size() && steps[i + 1].what == "tap the bubble on") || t < steps[i].t + 2.0
                   ? "chapter scene"
                   : "diary writing";
    return "home diary";
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = PD_GAME_BINARY, floor = PD_FLOOR_BINARY;
    // Two chapters, then a battle (the autoplayer enters one after every second chapter).
    int seconds = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--game") game = argv[i + 1];
        else if (a == "--floor") floor = argv[i + 1];
        else if (a == "--seconds") seconds = std::max(5, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: %s [--game PATH] [--floor PATH] [--seconds N]\n", argv[0]);
            return 2;
        }
    }
    char dirTemplate[] = "/tmp/pd-bench-memory-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = dirTemplate;
    std::printf("peak RSS, headless with drawing, %d s of autoplay from a new install (MiB); game: %s\n", seconds,
                game.c_str());
    bool ok = true;
    const std::vector<std::string> order = {
        "boot and loading",   "doll selection",  "dressing",      "makeup",          "chapter scene",
        "diary writing",      "home diary",      "doll house",    "doll house room", "battle theme draw",
        "battle side choice", "battle dress-up", "battle makeup", "battle judging"};
    struct Play {
        const char* name;
        bool returning;
        int seconds;
    };
    const Play plays[] = {{"a new install", false, seconds}, {"a returning player's doll-house visit", true, 30}};
    for (const char* size : {"1080x1920", "540x960"}) {
        const double base = Run({floor, size});
        for (const Play& play : plays) {
            const std::filesystem::path data = dir / size / (play.returning ? "returning" : "new");
            const std::filesystem::path memLog = dir / (std::string(size) + (play.returning ? ".r" : ".n") + ".memory");
            std::filesystem::create_directories(data);
            if (play.returning && !pd::bench::SeedReturningPlayer(data)) {
                std::printf("%s: could not seed the returning player\n", size);
                ok = false;
                continue;
            }
            const double whole = Run({game, "--headless", "--size", size, "--run-for", std::to_string(play.seconds),
                                      "--autoplay", "--seed", "7", "--consent", "accept", "--ads", "nofill",
                                      "--data-dir", data.string(), "--memory-log", memLog.string()});
            if (base < 0 || whole < 0) {
                std::printf("%s: failed to run\n", size);
                ok = false;
                continue;
            }
            const auto steps = Steps(data / "paperdoll.log");
            std::map<std::string, double> peak;
            std::ifstream in(memLog);
            for (double t = 0, mb = 0; in >> t >> mb;) {
                double& p = peak[ScreenAt(t - 0.5, steps)];
                p = std::max(p, mb);
            }
            std::printf("at %s, %s (floor %.1f):\n", size, play.name, base);
            std::printf("  %-20s %8s %8s\n", "screen", "peak", "over");
            const bool big = std::string(size) == "1080x1920";
            for (const auto& screen : order) {
                auto it = peak.find(screen);
                if (it == peak.end()) continue;
                std::string goal;
                if (big && (screen == "dressing" || screen == "home diary" || screen.rfind("doll house", 0) == 0 ||
                            screen.rfind("battle", 0) == 0))
                    goal = it->second - base <= kGoalOverFloorMb ? "  (goal floor +100: met)"
                                                                 : "  (goal floor +100: not met)";
                if (big && screen == "chapter scene")
                    goal = it->second <= kGoalChapterMb ? "  (goal 250: met)" : "  (goal 250: not met)";
                std::printf("  %-20s %8.1f %+8.1f%s\n", screen.c_str(), it->second, it->second - base, goal.c_str());
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok ? 0 : 1;
}
