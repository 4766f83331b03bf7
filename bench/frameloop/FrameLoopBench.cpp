// Cost of one frame of the world with 5,000 objects each running a small component, with and
// without 500 tweens (and 500 routines) playing, against a tight loop doing the same number
// of plain virtual calls and lerps. Ratios of the medians of the repetitions are printed at
// the end, so they compare figures measured in the same run on the same machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Medians.h"
#include "bench/frameloop/Baseline.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace pd;

namespace {

constexpr int kObjects = 5000;
// The scene spaces tweens and routines kObjects / count apart, so neither count may exceed
// kObjects: a stride of 0 would pile them all on the first object. Here the stride is 10 and the
// last index 499 * 10 = 4990.
constexpr int kTweens = 500;
constexpr int kRoutines = 500;
constexpr float kDt = 1.0f / 60.0f;

// The small per-object work a typical game component does every frame.
class Bob : public Component {
    PD_COMPONENT(Bob)
public:
    float phase = 0;
    float speed = 1;

protected:
    void Update() override { phase += speed * kDt; }
};

// Loops for ever, so the number of running routines stays constant. It writes through the pointer
// on each resume, so the counter must live as long as the routine can be resumed.
Routine Ticker(int* ticks) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

// The world comes first because both managers are built from it; members are destroyed in reverse,
// so they go before it does.
struct Scene {
    World world;
    RoutineScheduler routines{world};
    TweenManager tweens{world};
    std::vector<GameObject*> objects;
    int ticks = 0;

    Scene(int tweenCount, int routineCount) {
        objects.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            GameObject* g = world.CreateGameObject("Obj");
            Bob* b = g->AddComponent<Bob>();
            // Speeds run from 1 to 7, the same spread the baseline's tickers get.
            b->speed = 1.0f + static_cast<float>(i % 7);
            objects.push_back(g);
        }
        for (int i = 0; i < tweenCount; ++i) {
            // Durations run from 0.5 s to 0.999 s (i = 499), so the tweens do not all turn round
            // on the same frame. Looping without end keeps them all playing however many frames
            // the library asks for.
            Transform* t = objects[static_cast<size_t>(i) * (kObjects / kTweens)]->transform();
            Tweens::LocalMove(t, {static_cast<float>(i % 13), 2, 0}, 0.5f + 0.001f * static_cast<float>(i))
                .SetLoops(-1, LoopType::Yoyo);
        }
        // The stride equals the tweens', so tween i and routine i share an object, for example i =
        // 3 on object 30.
        for (int i = 0; i < routineCount; ++i)
            StartRoutine(objects[static_cast<size_t>(i) * (kObjects / kRoutines)]->GetComponent<Bob>(), Ticker(&ticks));
        world.Frame(kDt);  // Start calls and first tween steps are not what we measure
    }
};

void BM_Frame_5000Objects(benchmark::State& state) {
    Scene s(0, 0);
    for (auto _ : state) s.world.Frame(kDt);
}
BENCHMARK(BM_Frame_5000Objects)->Repetitions(5);

void BM_Frame_5000Objects_500Tweens(benchmark::State& state) {
    Scene s(kTweens, 0);
    for (auto _ : state) s.world.Frame(kDt);
    // A finished tween would make later frames cheaper and the ratio too low, so the run is
    // reported as an error instead.
    if (s.tweens.ActiveCount() != kTweens) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_Frame_5000Objects_500Tweens)->Repetitions(5);

void BM_Frame_5000Objects_500Tweens_500Routines(benchmark::State& state) {
    Scene s(kTweens, kRoutines);
    for (auto _ : state) s.world.Frame(kDt);
    if (s.routines.RunningCount() != static_cast<size_t>(kRoutines)) state.SkipWithError("routines ended early");
}
BENCHMARK(BM_Frame_5000Objects_500Tweens_500Routines)->Repetitions(5);

// ---- baselines: the bare work, no engine around it

struct Baseline {
    std::vector<std::unique_ptr<pd::bench::Ticker>> items;
    std::vector<Vec3> from, to, out;
    Baseline() {
        for (int i = 0; i < kObjects; ++i)
            items.push_back(pd::bench::MakePlainTicker(1.0f + static_cast<float>(i % 7)));
        from.assign(kTweens, Vec3{0, 0, 0});
        to.assign(kTweens, Vec3{1, 2, 0});
        out.assign(kTweens, Vec3{});
    }
    void Calls() {
        for (auto& b : items) b->Tick();
    }
    void Lerps(float t) {
        for (size_t i = 0; i < static_cast<size_t>(kTweens); ++i) out[i] = Vec3::Lerp(from[i], to[i], t);
    }
};

void BM_Baseline_5000VirtualCalls(benchmark::State& state) {
    Baseline b;
    for (auto _ : state) {
        b.Calls();
        // Makes the compiler treat memory as read here, so one pass cannot be merged with the next
        // or dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_5000VirtualCalls)->Repetitions(5);

void BM_Baseline_500Lerps(benchmark::State& state) {
    Baseline b;
    float t = 0;
    for (auto _ : state) {
        // Gives each pass a new t, which wraps to 0 after about 1,000 passes and so stays within 0
        // to 1.
        t += 0.001f;
        if (t > 1) t = 0;
        b.Lerps(t);
        // Lets the array's address escape; without it the clobber below need not cover the
        // results, and the lerps could be removed as unused.
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_500Lerps)->Repetitions(5);

void BM_Baseline_5000VirtualCalls_500Lerps(benchmark::State& state) {
    Baseline b;
    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        if (t > 1) t = 0;
        b.Calls();
        b.Lerps(t);
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_5000VirtualCalls_500Lerps)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pd::bench::MedianReporter c(pd::bench::MedianReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&c);
    benchmark::Shutdown();
    auto get = [&](const char* n) { return c.MedianNs(n); };
    const double frame = get("BM_Frame_5000Objects");
    const double tweens = get("BM_Frame_5000Objects_500Tweens");
    const double both = get("BM_Frame_5000Objects_500Tweens_500Routines");
    const double calls = get("BM_Baseline_5000VirtualCalls");
    const double lerps = get("BM_Baseline_500Lerps");
    const double base = get("BM_Baseline_5000VirtualCalls_500Lerps");
    // These five must be positive before dividing; the routines' figure is checked on its own, so
    // the table can print without it.
    if (frame > 0 && tweens > 0 && calls > 0 && lerps > 0 && base > 0) {
        std::printf("\nratios of the medians of %d repetitions (same run):\n", c.Repetitions("BM_Frame_5000Objects"));
        std::printf("  frame, 5000 objects + 500 tweens  / 5000 virtual calls + 500 lerps : %6.2f\n", tweens / base);
        std::printf("  frame, 5000 objects               / 5000 virtual calls             : %6.2f\n", frame / calls);
        // The share is found by subtraction: 130,000 ns with tweens and 100,000 ns without leave
        // 30,000 ns, or 60 ns for each of 500 tweens. Noise in either median goes straight into
        // the difference.
        std::printf("  500 tweens' share of a frame      / 500 lerps                      : %6.2f\n",
                    (tweens - frame) / lerps);
        std::printf("  500 tweens' share per tween       : %.1f ns\n", (tweens - frame) / kTweens);
        if (both > 0) std::printf("  500 routines' share per routine   : %.1f ns\n", (both - tweens) / kRoutines);
    }
    return 0;
}
