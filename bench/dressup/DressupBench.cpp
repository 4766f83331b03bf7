// The dressing screen as a player sees it, each figure a multiple of the floor (one
// full-screen blended textured quad, flushed and waited for) drawn in the same context at
// the same size, rounds of the two interleaved, ratio of the medians of the rounds:
//   at 1080x1920, CPU time of the whole process per frame: the screen idle, with six
//   pieces worn, with the hand carrying a seventh along a moving finger, and one
//   page-picture capture;
//   at 540x960, wall time: the worst frame while a piece is dragged onto the doll,
//   and how much longer than a plain frame it is (the stall).
// `bench_dressup --shots DIR` instead writes the screen idle and with six pieces worn at
// both sizes as PNG files, to compare a change's pictures with the ones before it.
// Every frame, the floor's and the game's, is flushed and waited for.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/common/Floor.h"
#include "bench/common/GameScreen.h"
#include "bench/common/Medians.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/boot/GameBoot.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressingScreen.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/DressupTypes.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/story/GameController.h"
#include "tests/harness/GameHarness.h"

namespace {

using namespace pd;
using pd::bench::Median;

constexpr int kRounds = 7;
constexpr int kFramesPerRound = 40;

struct Cost {
    double cpu = 0, wall = 0;  // ms per frame
};

// `rounds` rounds of `frames` calls of each, alternating, so both see the same machine.
std::pair<Cost, Cost> Interleaved(int rounds, int frames, const std::function<void()>& floorFrame,
                                  const std::function<void(int)>& screenFrame) {
    std::vector<double> fc, fw, sc, sw;
    int k = 0;
    for (int r = 0; r < rounds; ++r) {
        double c0 = pd::bench::ProcessCpuMs(), w0 = pd::bench::WallMs();
        for (int i = 0; i < frames; ++i) floorFrame();
        double c1 = pd::bench::ProcessCpuMs(), w1 = pd::bench::WallMs();
        for (int i = 0; i < frames; ++i) screenFrame(k++);
        double c2 = pd::bench::ProcessCpuMs(), w2 = pd::bench::WallMs();
        fc.push_back((c1 - c0) / frames);
        fw.push_back((w1 - w0) / frames);
        sc.push_back((c2 - c1) / frames);
        sw.push_back((w2 - w1) / frames);
    }
    return {{Median(fc), Median(fw)}, {Median(sc), Median(sw)}};
}

struct Dressing {
    test::GameHarness* h = nullptr;
    std::unique_ptr<game::Game> started;
    game::GameController* gc = nullptr;
    game::ModelController* model = nullptr;
    std::vector<game::ItemSets*> sets;
    std::vector<game::ItemWearable*> items;
    int w = 0, hgt = 0;

    bool Open(test::GameHarness& harness, int width, int height) {
        h = &harness;
        w = width;
        hgt = height;
        if (!h->hasGpu()) return false;
        started = game::Start(h->host(), {.bootScene = false});
        World& wd = h->world();
        wd.CreateGameObject("UserData")->AddComponent<game::UserData>();
        gc = wd.CreateGameObject("GameController")->AddComponent<game::GameController>();
        game::DressingScreen::Ensure(wd, gc->_fashionBook, gc->_hand);
        gc->CreateModel("Dolls/doll01");
        if (game::BookController* b = gc->_fashionBook.Get())
            b->InitBookContent(
                std::vector<std::string>{"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess", "ItemSets/Winter"},
                true, false);
        h->StepSeconds(1.0f);
        model = gc->CurrentModel();
        if (!model || !gc->_fashionBook.Get()) return false;
        for (const char* page : {"PageLeft", "PageRight"})
            if (GameObject* p = wd.Find(std::string("DressingScreen/FashionBook/") + page))
                for (auto* s : p->GetComponentsInChildren<game::ItemSets>()) sets.push_back(s);
        for (auto* s : sets)
            for (auto* it : s->GetAllItem()) items.push_back(it);
        return true;
    }
    // A frame as the game runs it, then waited for.
    void Frame() {
        h->Step();
        glFinish();
    }
    Vec2 ScreenOf(game::ItemWearable* it) const {
        Vec3 sp = Camera::main(h->world())->WorldToScreenPoint(it->transform()->position());  // top-left origin
        return {sp.x, sp.y};
    }
};

// The pieces the six-worn figures wear: one per slot, the first six free ones; and a free
// piece of another slot for the hand to carry.
int WearSix(Dressing& d, game::ItemWearable** carried) {
    std::set<int> slots;
    int worn = 0;
    for (auto* it : d.items) {
        if (it->IsLock) continue;
        if (worn < 6 && slots.insert(static_cast<int>(it->_slotID)).second) {
            d.model->EquipItem(it);
            ++worn;
        } else if (carried && !*carried && !slots.count(static_cast<int>(it->_slotID))) {
            *carried = it;
        }
    }
    return worn;
}

bool Shots(const std::string& dir) {
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        test::GameHarness h(test::HarnessOptions::Gpu(w, hgt));
        Dressing d;
        if (!d.Open(h, w, hgt)) return false;
        h.StepSeconds(3.0f);
        const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
        std::string err;
        if (!h.renderer().SaveScreenshot(dir + "/dressing_idle_" + size + ".png", &err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return false;
        }
        WearSix(d, nullptr);
        h.StepSeconds(6.0f);  // the sparkles and the remark bubble are gone
        if (!h.renderer().SaveScreenshot(dir + "/six_worn_" + size + ".png", &err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return false;
        }
    }
    return true;
}

void Line(const char* what, const Cost& floor, const Cost& screen) {
    std::printf("  %-58s %6.2fx floor (cpu %6.2f ms vs %5.2f ms; wall %6.2f vs %5.2f)\n", what, screen.cpu / floor.cpu,
                screen.cpu, floor.cpu, screen.wall, floor.wall);
}

bool LargeScreen() {
    constexpr int kW = 1080, kH = 1920;
    test::GameHarness h(pd::bench::GameScreen(kW, kH));
    Dressing d;
    if (!d.Open(h, kW, kH)) return false;
    pd::bench::FloorFrame floor(kW, kH);
    if (!floor.ok()) return false;
    auto floorFrame = [&] { floor.Draw(); };
    for (int i = 0; i < 20; ++i) d.Frame();

    std::printf("at %dx%d, CPU time per frame (median of %d interleaved rounds of %d frames):\n", kW, kH, kRounds,
                kFramesPerRound);
    auto [f0, idle] = Interleaved(kRounds, kFramesPerRound, floorFrame, [&](int) { d.Frame(); });
    Line("dressing screen, idle", f0, idle);

    game::ItemWearable* carried = nullptr;
    const int worn = WearSix(d, &carried);
    h.StepSeconds(2.0f);  // equip tweens and page recaptures settle
    for (int i = 0; i < 10; ++i) d.Frame();
    auto [f1, six] = Interleaved(kRounds, kFramesPerRound, floorFrame, [&](int) { d.Frame(); });
    char label[96];
    std::snprintf(label, sizeof label, "dressing screen, %d worn, idle", worn);
    Line(label, f1, six);

    // The finger presses the seventh piece and keeps moving in a slow circle above the book.
    Vec2 at = carried ? d.ScreenOf(carried) : Vec2{kW * 0.5f, kH * 0.7f};
    h.Press(at.x, at.y);
    h.StepSeconds(0.6f);
    auto finger = [&](int i) {
        float a = static_cast<float>(i) * 0.05f;
        h.Move(kW * 0.5f + 240 * std::cos(a), kH * 0.45f + 240 * std::sin(a));
        d.Frame();
    };
    for (int i = 0; i < 30; ++i) finger(i);
    game::HandController* hand = d.gc->_hand.Get();
    const bool carrying = hand && hand->IsHold;
    auto [f2, carry] = Interleaved(kRounds, kFramesPerRound, floorFrame, finger);
    std::snprintf(label, sizeof label, "dressing screen, %d worn, hand carrying%s", worn,
                  carrying ? "" : " (did not pick up)");
    Line(label, f2, carry);
    h.Release(kW * 0.5f, kH * 0.45f);
    h.StepSeconds(1.0f);

    if (!d.sets.empty()) {
        if (Camera* pc = d.sets.front()->_camera.Get(); pc && pc->targetTexture()) {
            auto [f3, cap] = Interleaved(kRounds, 4, floorFrame, [&](int) {
                pc->Render();
                glFlush();
                glFinish();
            });
            std::snprintf(label, sizeof label, "one page-picture capture (%dx%d)", pc->targetTexture()->Width(),
                          pc->targetTexture()->Height());
            Line(label, f3, cap);
        }
    }
    return true;
}

bool SmallScreen() {
    constexpr int kW = 540, kH = 960;
    test::GameHarness h(pd::bench::GameScreen(kW, kH));
    Dressing d;
    if (!d.Open(h, kW, kH)) return false;
    pd::bench::FloorFrame floor(kW, kH);
    if (!floor.ok()) return false;
    for (int i = 0; i < 20; ++i) d.Frame();
    auto [f, plain] = Interleaved(
        kRounds, kFramesPerRound, [&] { floor.Draw(); }, [&](int) { d.Frame(); });
    std::printf("at %dx%d:\n", kW, kH);
    Line("dressing screen, idle", f, plain);

    // Each free piece in turn: dragged from the book onto the doll and let go, as a player
    // puts it on; the worst frame from the press until things settle.
    std::vector<double> worst, worstCpu, all;
    int putOn = 0;
    const Vec3 dollAt{0, 12, 0};
    Vec3 dsp = Camera::main(h.world())->WorldToScreenPoint(dollAt);
    const Vec2 doll{dsp.x, dsp.y};
    for (auto* it : d.items) {
        if (it->IsLock || it->IsEquiped || worst.size() >= 8) continue;
        Vec2 a = d.ScreenOf(it);
        double frameWorst = 0, cpuWorst = 0;
        auto timed = [&](const std::function<void()>& fn) {
            const double t0 = pd::bench::WallMs(), c0 = pd::bench::ThreadCpuMs();
            fn();
            d.Frame();
            const double ms = pd::bench::WallMs() - t0;
            frameWorst = std::max(frameWorst, ms);
            cpuWorst = std::max(cpuWorst, pd::bench::ThreadCpuMs() - c0);
            all.push_back(ms);
        };
        timed([&] { h.Press(a.x, a.y); });
        for (int i = 1; i <= 10; ++i) {
            float t = static_cast<float>(i) / 10.0f;
            timed([&] { h.Move(a.x + (doll.x - a.x) * t, a.y + (doll.y - a.y) * t); });
        }
        for (int i = 0; i < 30; ++i) timed([] {});
        timed([&] { h.Release(doll.x, doll.y); });
        for (int i = 0; i < 90; ++i) timed([] {});
        if (it->IsEquiped) ++putOn;
        worst.push_back(frameWorst);
        worstCpu.push_back(cpuWorst);
    }
    if (worst.empty()) return true;
    const double maxWorst = *std::max_element(worst.begin(), worst.end());
    std::printf("  worst frame per put-on, %zu tries (%d put on): median %.2f ms, max %.2f ms\n", worst.size(), putOn,
                Median(worst), maxWorst);
    std::printf("  stall over the median frame of the put-ons (%.2f ms): max %.2f ms (goal <= 8)\n", Median(all),
                maxWorst - Median(all));
    // What the game's own thread spends (the rest of a frame is the rasteriser's threads,
    // which other load on the machine slows down).
    std::printf("  main thread's CPU time in the worst frame per put-on: median %.2f ms, max %.2f ms\n",
                Median(worstCpu), *std::max_element(worstCpu.begin(), worstCpu.end()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--shots") {
        if (Shots(argv[2])) return 0;
        std::fprintf(stderr, "bench_dressup: no headless GL or no dressing screen\n");
        return 1;
    }
    bool ok = LargeScreen();
    ok = SmallScreen() && ok;
    if (!ok) {
        std::fprintf(stderr, "bench_dressup: no headless GL or no dressing screen\n");
        return 1;
    }
    return 0;
}
