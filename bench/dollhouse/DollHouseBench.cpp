// The doll house's frames against the floor (one full-screen blended quad): the overview of
// the six furnished rooms, and one room opened (the camera zoomed on it), at 1080x1920 with
// pictures kept as the game keeps them. CPU time of the whole process per frame (the driver's
// raster threads included), the median of interleaved rounds.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/Floor.h"
#include "bench/common/GameScreen.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/GameBoot.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/localization/LanguageEvent.h"
#include "tests/harness/GameHarness.h"

namespace {

using namespace pd;

constexpr int kRounds = 7, kFrames = 30;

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

}  // namespace

int main() {
    constexpr int kW = 1080, kH = 1920;
    test::GameHarness h(bench::GameScreen(kW, kH));
    auto started = game::Start(h.host(), {.bootScene = false});
    if (!h.hasGpu()) {
        std::fprintf(stderr, "bench_dollhouse: no headless GL\n");
        return 1;
    }
    World& w = h.world();
    w.CreateGameObject("UserData")->AddComponent<game::UserData>();
    w.CreateGameObject("LanguageEvent")->AddComponent<game::LanguageEvent>();
    game::UserData::SetCurrentLevel(10);  // every room open
    std::string err;
    GameObject* root = Resources::Instantiate(w, "DollHouse/DollHouse", nullptr, &err);
    auto* house = root ? root->GetComponent<game::DollHouseController>() : nullptr;
    if (!house) {
        std::fprintf(stderr, "bench_dollhouse: %s\n", err.c_str());
        return 1;
    }
    h.Step();
    house->UnlockIndexRoom(6);
    house->InitData();
    bench::FloorFrame floor(kW, kH);
    if (!floor.ok()) return 1;
    auto frame = [&] {
        h.Step();
        glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();
    std::printf("at %dx%d, CPU time per frame (median of %d interleaved rounds of %d frames):\n", kW, kH, kRounds,
                kFrames);
    auto [f0, overview] = Interleaved([&] { floor.Draw(); }, frame);
    std::printf("  %-40s %5.2fx floor (%.2f ms vs %.2f ms)\n", "doll house, six furnished rooms", overview / f0,
                overview, f0);
    house->Room(0)->OnCLickRoom();
    h.StepSeconds(1.2f);
    for (int i = 0; i < 30; ++i) frame();
    auto [f1, room] = Interleaved([&] { floor.Draw(); }, frame);
    std::printf("  %-40s %5.2fx floor (%.2f ms vs %.2f ms)\n", "one room open, the camera on it", room / f1, room, f1);
    return 0;
}
