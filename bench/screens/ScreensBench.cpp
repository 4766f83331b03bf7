// What each screen of the game costs as a player sees it, as a multiple of the floor (one
// full-screen blended textured quad a frame, through the same fragment work as the engine's
// plain program). The game plays itself (--autoplay, a fixed seed) and stays still on each
// screen for a few seconds (--autoplay-hold); its frame log gives the CPU time of all its
// threads over those frames. Rounds interleave the floor and the game at each size; the
// table gives the median over the rounds of each round's ratio.
//
// A second play starts as a player back after three chapters, whom the autoplayer takes
// into the doll house first.
//
// The same plays give the put-on stall at each size: over every piece carried onto the doll
// in the dressing room (wall clock, from the press to a second after the release), the worst
// frame less the median frame of the dressing room at rest. Wall time depends on what else
// the machine runs, so the load average is printed beside it.
//
//   bench_screens [--game PATH] [--floor PATH] [--rounds N] [--hold SEC] [--seconds N]
//                 [--sizes WxH,WxH]
// --game measures another build of the game (the figures before a change).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/ReturningPlayer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Frames at the start of a hold left out: the screen is still settling from the tap before.
constexpr double kSettle = 0.5;
constexpr int kFloorFrames = 600;

// The screens in the order the table lists them, as the autoplayer names its still moments.
const char* const kScreens[] = {"doll selection", "dressing idle",  "hand carrying",  "six worn",
                                "makeup",         "chapter scene",  "diary writing",  "completion pop-up",
                                "home diary",     "daily calendar", "battle judging", "doll house"};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Run(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The floor's CPU per frame, from its own line ("... (N ms a frame) ..."); 0 when it failed.
double FloorMs(const std::string& floor, const std::string& size, const fs::path& dir) {
    const fs::path out = dir / "floor.txt";
    if (!Run({floor, size, std::to_string(kFloorFrames)}, out)) return 0;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    if (!std::regex_search(s, m, std::regex(R"(\(([0-9.]+) ms a frame\))"))) return 0;
    return std::stod(m[1]);
}

struct Frame {
    double t, cpu, wall;
};

struct Held {
    double from, to;
};

// When each piece was carried onto the doll in the dressing room, and how long the finger
// stayed down (the first carry is held longer by the bench).
struct Carry {
    double at, release;
};

std::vector<Carry> Carries(const fs::path& log, const std::map<std::string, Held>& holds) {
    std::vector<Carry> out;
    std::ifstream in(log);
    const std::regex line(R"(autoplay at ([0-9.]+) s: carry an item onto the doll$)");
    for (std::string s; std::getline(in, s);) {
        std::smatch m;
        if (!std::regex_search(s, m, line)) continue;
        const double at = std::stod(m[1]);
        double release = at + 20 * 0.025 + 0.6;
        if (auto h = holds.find("hand carrying"); h != holds.end() && h->second.from > at && h->second.from < at + 1)
            release = h->second.to + 0.6;
        out.push_back({at, release});
    }
    return out;
}

// Each still moment's span, from the game's log.
std::map<std::string, Held> Holds(const fs::path& log) {
    std::map<std::string, Held> out;
    std::ifstream in(log);
    const std::regex line(R"(autoplay held (.*) from ([0-9.]+) s to ([0-9.]+) s)");
    for (std::string s; std::getline(in, s);) {
        std::smatch m;
        if (std::regex_search(s, m, line)) out[m[1]] = {std::stod(m[2]), std::stod(m[3])};
    }
    return out;
}

std::vector<Frame> Frames(const fs::path& file) {
    std::vector<Frame> out;
    std::ifstream in(file);
    for (Frame f{}; in >> f.t >> f.cpu >> f.wall;) out.push_back(f);
    return out;
}

// CPU per frame over the frames that end inside [from, to]; 0 when fewer than 30.
double CpuPerFrame(const std::vector<Frame>& frames, double from, double to) {
    const Frame* first = nullptr;
    const Frame* last = nullptr;
    int n = 0;
    for (const Frame& f : frames) {
        if (f.t < from || f.t > to) continue;
        if (!first) first = &f;
        last = &f;
        ++n;
    }
    if (n < 30) return 0;
    return (last->cpu - first->cpu) / (n - 1);
}

double WallMedian(const std::vector<Frame>& frames, double from, double to) {
    std::vector<double> walls;
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i].t >= from && frames[i].t <= to) walls.push_back(frames[i].wall - frames[i - 1].wall);
    return Median(walls);
}

double WallWorst(const std::vector<Frame>& frames, double from, double to) {
    double worst = 0;
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i].t >= from && frames[i].t <= to) worst = std::max(worst, frames[i].wall - frames[i - 1].wall);
    return worst;
}

struct Args {
    std::string game = PD_GAME_BINARY, floor = PD_FLOOR_BINARY;
    int rounds = 3, seconds = 200;
    double hold = 4;
    std::vector<std::string> sizes = {"1080x1920", "540x960"};
};

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--game") a.game = v;
        else if (k == "--floor") a.floor = v;
        else if (k == "--rounds") a.rounds = std::max(1, std::atoi(v.c_str()));
        else if (k == "--seconds") a.seconds = std::max(10, std::atoi(v.c_str()));
        else if (k == "--hold") a.hold = std::max(1.5, std::atof(v.c_str()));
        else if (k == "--sizes") {
            a.sizes.clear();
            std::stringstream list(v);
            for (std::string s; std::getline(list, s, ',');) a.sizes.push_back(s);
        } else return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) {
        std::fprintf(stderr,
                     "usage: %s [--game PATH] [--floor PATH] [--rounds N] [--hold SEC] [--seconds N] [--sizes "
                     "WxH,WxH]\n",
                     argv[0]);
        return 2;
    }
    char dirTemplate[] = "/tmp/pd-bench-screens-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = dirTemplate;
    std::printf("CPU of all threads per frame on each held screen, over the floor; %d rounds; game: %s\n", a.rounds,
                a.game.c_str());
    // ratios[size][screen] and ms[size][screen], one value a round; floors[size].
    std::map<std::string, std::map<std::string, std::vector<double>>> ratios, ms;
    std::map<std::string, std::vector<double>> floors;
    // Put-on stalls (worst frame over the resting median, ms), every put-on of every round.
    std::map<std::string, std::vector<double>> stalls;
    bool ok = true;
    for (int round = 0; round < a.rounds; ++round) {
        for (const std::string& size : a.sizes) {
            const double floorMs = FloorMs(a.floor, size, dir);
            if (floorMs <= 0) {
                std::printf("%s: the floor did not run\n", size.c_str());
                ok = false;
                continue;
            }
            floors[size].push_back(floorMs);
            for (bool returning : {false, true}) {
                const fs::path data = dir / (size + (returning ? ".returning" : ".new"));
                const fs::path frameLog = dir / "frames.txt";
                fs::remove_all(data);
                fs::create_directories(data);
                if (returning && !pd::bench::SeedReturningPlayer(data)) {
                    std::printf("%s: could not seed the returning player\n", size.c_str());
                    ok = false;
                    continue;
                }
                const int seconds = returning ? 30 : a.seconds;
                char hold[32];
                std::snprintf(hold, sizeof hold, "%g", a.hold);
                if (!Run({a.game, "--headless", "--size", size, "--run-for", std::to_string(seconds), "--autoplay",
                          "--seed", "7", "--consent", "accept", "--ads", "nofill", "--autoplay-hold", hold,
                          "--data-dir", data.string(), "--frame-log", frameLog.string()},
                         dir / "game.txt")) {
                    std::printf("%s: the game did not run to its end\n", size.c_str());
                    ok = false;
                    continue;
                }
                const auto frames = Frames(frameLog);
                const auto holds = Holds(data / "paperdoll.log");
                if (auto idle = holds.find("dressing idle"); !returning && idle != holds.end()) {
                    const double rest = WallMedian(frames, idle->second.from + kSettle, idle->second.to);
                    for (const Carry& c : Carries(data / "paperdoll.log", holds))
                        stalls[size].push_back(WallWorst(frames, c.at, c.release + 1.0) - rest);
                }
                for (const auto& [screen, held] : holds) {
                    if (returning != (screen == "doll house")) continue;
                    const double cpu = CpuPerFrame(frames, held.from + kSettle, held.to);
                    if (cpu <= 0) continue;
                    ms[size][screen].push_back(cpu);
                    ratios[size][screen].push_back(cpu / floorMs);
                }
            }
            double load[3] = {0, 0, 0};
            getloadavg(load, 3);
            std::printf("round %d at %s done (floor %.2f ms, load average %.1f)\n", round + 1, size.c_str(), floorMs,
                        load[0]);
            std::fflush(stdout);
        }
    }
    std::printf("\n| screen |");
    for (const auto& size : a.sizes) std::printf(" %s |", size.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < a.sizes.size(); ++i) std::printf("---|");
    std::printf("\n| floor (one quad) |");
    for (const auto& size : a.sizes) std::printf(" %.2f ms |", Median(floors[size]));
    std::printf("\n");
    for (const char* screen : kScreens) {
        std::printf("| %s |", screen);
        for (const auto& size : a.sizes) {
            const auto& r = ratios[size][screen];
            if (r.empty()) {
                std::printf(" not reached |");
                ok = false;
            } else std::printf(" %.2fx (%.1f ms) |", Median(r), Median(ms[size][screen]));
        }
        std::printf("\n");
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nput-on stall (worst frame's wall clock less the resting median), load average now %.1f:\n", load[0]);
    for (const auto& size : a.sizes) {
        auto& s = stalls[size];
        if (s.empty()) continue;
        std::sort(s.begin(), s.end());
        std::printf("  %s: %zu put-ons, median %.1f ms, worst %.1f ms\n", size.c_str(), s.size(), Median(s), s.back());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}
