// The doll house as a player sees it, against the floor (one full-screen blended textured quad,
// flushed and waited for) drawn in the same context at the same size: the whole game started
// for a returning player at level 10 with three photographs hung, the house opened from the
// home diary's button (the overview with its HUD), then one room opened through its tap (the
// camera on it, the furnishing panel up with its tabs and variants). CPU time of the whole
// process per frame (the driver's raster threads included), rounds of the two interleaved,
// ratio of the medians, at 1080x1920 and 540x960.
//
//   bench_dollhouse [--shots DIR]   also writes each measured screen as DIR/<size>_<screen>.png
#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/Floor.h"
#include "bench/common/GameScreen.h"
#include "engine/render/Renderer.h"
#include "engine/store/Png.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/ui/UIManager.h"
#include "tests/harness/StartedGame.h"

namespace {

using namespace pd;

constexpr int kRounds = 7, kFrames = 30;
constexpr double kGoal = 2.0;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Floor and screen CPU ms per frame, measured round by round in turn.
std::pair<double, double> Interleaved(const std::function<void()>& floorFrame, const std::function<void()>& frame) {
    std::vector<double> f, s;
    for (int r = 0; r < kRounds; ++r) {
        double c0 = bench::ProcessCpuMs();
        for (int i = 0; i < kFrames; ++i) floorFrame();
        double c1 = bench::ProcessCpuMs();
        for (int i = 0; i < kFrames; ++i) frame();
        double c2 = bench::ProcessCpuMs();
        f.push_back((c1 - c0) / kFrames);
        s.push_back((c2 - c1) / kFrames);
    }
    return {Median(f), Median(s)};
}

double ResidentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A player back at level 10 (every room open) with three chapters' photographs, one in each
// of the first three rooms.
bool Seed(test::StartedGame& s) {
    SettingsStore& st = s.settings();
    st.SetInt("CurrentLevel", 10);
    st.SetInt("IsFirstOpen", 1);
    st.SetInt("IsPlayed", 1);
    st.SetInt("Coin", 300);
    st.SetInt("Unlock_", 3);           // the count of photographs taken
    st.SetInt("click_doll_house", 1);  // the tutorial has been seen
    const auto dir = s.harness.dataDir() / "CaptureImage";
    std::filesystem::create_directories(dir);
    for (int n = 0; n < 3; ++n) {
        PngImage img;
        img.width = 720;
        img.height = 1080;
        img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
        for (size_t i = 0; i < img.rgba.size(); ++i) {
            const size_t c = i % 4, x = i / 4 % 720, y = i / 4 / 720;
            img.rgba[i] = static_cast<std::uint8_t>(c == 3 ? 255
                                                           : (c == 0   ? x / 3
                                                              : c == 1 ? y / 5
                                                                       : 90 * c) +
                                                                 60 * static_cast<size_t>(n));
        }
        if (!SavePng(dir / ("CameraScreenShot" + std::to_string(n) + ".png"), img)) return false;
        st.SetInt("doll_in_room" + std::to_string(n), n);
    }
    return true;
}

bool Screen(int w, int h, const std::filesystem::path& shots) {
    test::StartedGame s(bench::GameScreen(w, h));
    if (!s.harness.hasGpu()) {
        std::fprintf(stderr, "bench_dollhouse: no headless GL\n");
        return false;
    }
    std::string err;
    if (!Seed(s) || !s.Start({}, &err)) {
        std::fprintf(stderr, "bench_dollhouse: the game did not start: %s\n", err.c_str());
        return false;
    }
    test::GameHarness& hr = s.harness;
    if (!hr.StepUntil([&] { return hr.LogContains("returning player"); }, 15)) {
        std::fprintf(stderr, "bench_dollhouse: no home diary\n");
        return false;
    }
    hr.StepSeconds(2.0f);
    game::UIManager* ui = game::UIManager::Instance();
    game::DollHouseController* house = game::DollHouseController::Instance();
    if (!ui || !house) {
        std::fprintf(stderr, "bench_dollhouse: no HUD or no house\n");
        return false;
    }
    ui->OnCLickBuildHome();
    hr.StepSeconds(3.5f);  // the glide over and the locks' opening
    bench::FloorFrame floor(w, h);
    if (!floor.ok()) return false;
    auto frame = [&] {
        hr.Step();
        glFinish();
    };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto measure = [&](const char* what, const char* name) {
        for (int i = 0; i < 30; ++i) frame();
        frame();
        const RenderStats st = s.renderer().Stats();
        std::printf("    one frame: %d passes, %d batches, %d quads, %d unblended, %d hidden\n", st.passes, st.batches,
                    st.quads, st.unblended, st.hidden);
        const GpuMemory m = s.renderer().Backend().Memory();
        std::printf("    held: %d pictures %.1f MiB, %d targets %.1f MiB, resident set %.1f MiB\n", m.textures,
                    static_cast<double>(m.textureBytes) / (1 << 20), m.targets,
                    static_cast<double>(m.targetBytes + m.depthBytes) / (1 << 20), ResidentMb());
        if (!shots.empty()) s.renderer().SaveScreenshot(shots / (size + "_" + name + ".png"));
        auto [f, screen] = Interleaved([&] { floor.Draw(); }, frame);
        std::printf("  %-46s %5.2fx floor (%.2f ms vs %.2f ms)%s\n", what, screen / f, screen, f,
                    screen / f <= kGoal ? "" : "  (goal 2.0x: not met)");
    };
    std::printf("at %s, CPU time per frame (median of %d interleaved rounds of %d frames):\n", size.c_str(), kRounds,
                kFrames);
    measure("overview: six rooms, three photographs, HUD", "overview");
    game::RoomController* room = house->Room(0);
    if (!room) return false;
    room->OnCLickRoom();
    hr.StepSeconds(3.0f);  // the camera's zoom, the panel's slide, and what it hides let go
    game::DollHouseScene* panel = house->Panel();
    if (!panel || panel->previews().empty()) {
        std::fprintf(stderr, "bench_dollhouse: the furnishing panel did not come up\n");
        return false;
    }
    measure("bedroom open: panel, tabs, variants", "room");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path shots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shots" && i + 1 < argc) shots = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--shots DIR]\n", argv[0]);
            return 2;
        }
    }
    if (!shots.empty()) std::filesystem::create_directories(shots);
    bool ok = Screen(1080, 1920, shots);
    ok = Screen(540, 960, shots) && ok;
    return ok ? 0 : 1;
}
