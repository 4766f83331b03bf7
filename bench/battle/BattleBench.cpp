// The battle's judging frame against the floor (one full-screen blended textured quad, flushed
// and waited for) drawn in the same context at the same size, rounds of the two interleaved,
// ratio of the medians: at 1080x1920, CPU time of the whole process per frame with both dolls
// dressed on the split background and the new layout's four boards turned up. At 540x960,
// wall time: the worst frame while the boards flip and the scores fly.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Floor.h"
#include "bench/common/GameScreen.h"
#include "bench/common/Medians.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleViews.h"
#include "game/battle/ThemeRandomize.h"
#include "game/boot/GameBoot.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/dressup/MakeupKit.h"
#include "game/localization/LanguageEvent.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace {

using namespace pd;
using pd::bench::Median;

constexpr int kRounds = 7;
constexpr int kFramesPerRound = 40;

// The remote flag that picks the new layout, and nothing else of the ad side.
class NewLayout : public Component, public game::AdsHooks {
    PD_COMPONENT(NewLayout)
public:
    void ShowRewarded(std::function<void(bool)> cb) override {
        if (cb) cb(false);
    }
    void ShowInterstitialOnFlip() override {}
    bool IsShowingAds() override { return false; }
    void ShowMrec(bool) override {}
    void LogEvent(const std::string&) override {}
    bool RemoteBool(const std::string& key) override { return key == "is_new_battle"; }

protected:
    void Awake() override { world().services().Provide<game::AdsHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::AdsHooks>(this); }
};

struct Battle {
    test::GameHarness* h = nullptr;
    std::unique_ptr<game::Game> started;
    game::BattleController* bc = nullptr;

    // Through the draw, the side choice, dress-up and makeup to the judging.
    bool Open(test::GameHarness& harness) {
        h = &harness;
        if (!h->hasGpu()) return false;
        started = game::Start(h->host(), {.bootScene = false});
        World& w = h->world();
        w.SetBuildList(game::kBuildList);
        w.SetSceneLoader(Resources::SceneLoader());
        GameObject* keep = w.CreateGameObject("Keep");
        w.DontDestroyOnLoad(keep);
        keep->AddComponent<game::LanguageEvent>();
        keep->AddComponent<test::FakeUi>()->fade = 0;
        keep->AddComponent<NewLayout>();
        keep->AddComponent<game::UserData>();
        game::UserData::SetBattleCount(3);
        w.LoadSceneAsync(static_cast<int>(game::Configs::SCENE_INDEX::BATTLE));
        if (!h->StepUntil([] { return game::BattleController::Instance() != nullptr; }, 5)) return false;
        h->Step(2);
        bc = game::BattleController::Instance();
        using Phase = game::BattleController::Phase;
        bc->Randomizer()->OnClickReveal();
        if (!h->StepUntil([this] { return bc->CurrentPhase() == Phase::ChooseSide; }, 6)) return false;
        bc->SelectTheme(0);
        if (!h->StepUntil([this] { return bc->CurrentPhase() == Phase::DressUp; }, 5)) return false;
        h->StepSeconds(1.5f);  // the opponent is dressed off the stage
        bc->ProgressBattle();
        if (!h->StepUntil([this] { return bc->Makeup()->IsEnable(); }, 4)) return false;
        bc->ProgressBattle();
        return true;
    }
    void Frame() {
        h->Step();
        glFinish();
    }
};

void Line(const char* what, double floor, double screen, const char* unit) {
    std::printf("  %-52s %6.2fx floor (%s %6.2f ms vs %5.2f ms)\n", what, screen / floor, unit, screen, floor);
}

bool LargeScreen() {
    constexpr int kW = 1080, kH = 1920;
    test::GameHarness h(pd::bench::GameScreen(kW, kH));
    Battle b;
    if (!b.Open(h)) return false;
    pd::bench::FloorFrame floor(kW, kH);
    if (!floor.ok()) return false;
    // Until every board shows its score, then the show holds still there.
    if (!h.StepUntil([&] { return b.bc->UI()->PlayerScore[0] > 0 && b.bc->UI()->PlayerScore[1] > 0; }, 40))
        return false;
    h.StepSeconds(1.0f);
    StopAllRoutines(b.bc);
    for (int i = 0; i < 20; ++i) b.Frame();
    std::vector<double> fc, sc;
    for (int r = 0; r < kRounds; ++r) {
        double c0 = pd::bench::ProcessCpuMs();
        for (int i = 0; i < kFramesPerRound; ++i) floor.Draw();
        double c1 = pd::bench::ProcessCpuMs();
        for (int i = 0; i < kFramesPerRound; ++i) b.Frame();
        double c2 = pd::bench::ProcessCpuMs();
        fc.push_back((c1 - c0) / kFramesPerRound);
        sc.push_back((c2 - c1) / kFramesPerRound);
    }
    std::printf("at %dx%d, CPU time per frame (median of %d interleaved rounds of %d frames):\n", kW, kH, kRounds,
                kFramesPerRound);
    Line("judging: both dolls, split background, four boards", Median(fc), Median(sc), "cpu");
    return true;
}

bool SmallScreen() {
    constexpr int kW = 540, kH = 960;
    test::GameHarness h(pd::bench::GameScreen(kW, kH));
    Battle b;
    if (!b.Open(h)) return false;
    pd::bench::FloorFrame floor(kW, kH);
    if (!floor.ok()) return false;
    // Every frame of the judging from its start to the result, wall time.
    std::vector<double> frames;
    using Phase = game::BattleController::Phase;
    for (int i = 0; i < 60 * 40 && b.bc->CurrentPhase() != Phase::Result; ++i) {
        double t0 = pd::bench::WallMs();
        b.Frame();
        frames.push_back(pd::bench::WallMs() - t0);
    }
    std::vector<double> fw;
    for (int i = 0; i < 40; ++i) {
        double t0 = pd::bench::WallMs();
        floor.Draw();
        fw.push_back(pd::bench::WallMs() - t0);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::printf("at %dx%d, wall time of the judging's %zu frames:\n", kW, kH, frames.size());
    std::printf("  median %.2f ms, worst %.2f ms (a stall of %.2f ms over the median; floor %.2f ms)\n", Median(frames),
                sorted.empty() ? 0.0 : sorted.back(), sorted.empty() ? 0.0 : sorted.back() - Median(frames),
                Median(fw));
    return true;
}

}  // namespace

int main() {
    bool ok = LargeScreen();
    ok = SmallScreen() && ok;
    if (!ok) std::fprintf(stderr, "bench_battle: no GPU context or the battle did not reach its judging\n");
    return ok ? 0 : 1;
}
