// Peak memory (resident set) of the game on each screen it has, headless with drawing,
// next to the floor: an empty context of the same size with one clear, measured in the
// same run. Each figure is one child process; its peak comes from wait4's rusage.
//
//   bench_memory [--game PATH] [--floor PATH] [--script FILE]
// --game measures another build of the game (the figures before a change).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Case {
    const char* screen;
    int width, height;
    float seconds;
    bool script;
};

// The loading screen shows for the first second and a half; the dressing screen opens then.
constexpr Case kCases[] = {
    {"boot/loading", 1080, 1920, 1.2f, false},
    {"dressing (scripted session)", 1080, 1920, 20.0f, true},
    {"boot/loading", 540, 960, 1.2f, false},
    {"dressing", 540, 960, 20.0f, false},
};
constexpr double kGoalOverFloorMb = 100;

// Peak resident set of the child in MiB, or -1 if it did not run to a clean end.
double PeakRssMb(const std::vector<std::string>& args) {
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

std::string Size(const Case& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height);
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = PD_GAME_BINARY, floor = PD_FLOOR_BINARY, script = PD_DRESS_SCRIPT;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--game") game = argv[i + 1];
        else if (a == "--floor") floor = argv[i + 1];
        else if (a == "--script") script = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--game PATH] [--floor PATH] [--script FILE]\n", argv[0]);
            return 2;
        }
    }
    char dirTemplate[] = "/tmp/pd-bench-memory-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = dirTemplate;
    std::printf("peak RSS, headless with drawing (MiB); game: %s\n", game.c_str());
    std::printf("%-30s %-10s %8s %8s %8s\n", "screen", "size", "peak", "floor", "over");
    bool ok = true;
    int run = 0;
    for (const Case& c : kCases) {
        double base = PeakRssMb({floor, Size(c)});
        std::vector<std::string> args = {game,         "--headless",
                                         "--size",     Size(c),
                                         "--run-for",  std::to_string(c.seconds),
                                         "--consent",  "accept",
                                         "--ads",      "nofill",
                                         "--seed",     "7",
                                         "--data-dir", (dir / ("run" + std::to_string(run++))).string()};
        if (c.script) {
            args.push_back("--input");
            args.push_back(script);
        }
        double peak = PeakRssMb(args);
        if (base < 0 || peak < 0) {
            std::printf("%-30s %-10s   failed to run\n", c.screen, Size(c).c_str());
            ok = false;
            continue;
        }
        std::printf("%-30s %-10s %8.1f %8.1f %+8.1f%s\n", c.screen, Size(c).c_str(), peak, base, peak - base,
                    c.width == 1080 && c.script
                        ? (peak - base <= kGoalOverFloorMb ? "  (goal <= +100: met)" : "  (goal <= +100: not met)")
                        : "");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok ? 0 : 1;
}
