// A chapter scene while its script plays (actors moving, bubbles typing), as a ratio of a frame
// of the 2,000-sprite reference scene drawn in the same run (before and after, averaged), at
// 540x960; and the longest frame of the capture into the 1280x720 chapter image, in ms.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/common/GameScreen.h"
#include "bench/common/SpriteScene.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/boot/GameBoot.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/hooks/StoryHooks.h"
#include "game/localization/Localization.h"
#include "game/story/StoryData.h"
#include "game/story/StoryTypes.h"
#include "tests/harness/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 540, kH = 960;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ReferenceFrame() {
    auto scene = pd::bench::SpriteScene::Make(std::filesystem::path(PD_SOURCE_ASSETS) / "Shaders", kW, kH);
    if (!scene) return -1;
    for (int i = 0; i < 10; ++i) scene->renderer->RenderFrame();
    std::vector<double> v;
    for (int r = 0; r < 5; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) scene->renderer->RenderFrame();
        glFinish();
        v.push_back(Ms(Clock::now() - t0) / 60);
    }
    scene->world->Clear();
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Hands every finished event straight back to the chapter, as the story controller does.
class Relay : public pd::Component, public pd::game::StoryHooks {
    PD_COMPONENT(Relay)
public:
    pd::game::StoryData* story = nullptr;
    void ShowSelectModel() override {}
    void CompleteScriptedEvent() override {
        if (story) story->GetNextEvent();
    }
};

struct Figures {
    double frame = -1, worstCapture = -1;
    int frames = 0;
};

Figures Chapter() {
    using namespace pd;
    Figures f;
    test::GameHarness h(pd::bench::GameScreen(kW, kH));
    auto started = game::Start(h.host(), {.bootScene = false});
    if (!h.hasGpu()) return f;
    World& w = h.world();
    w.CreateGameObject("UserData")->AddComponent<game::UserData>();
    w.CreateGameObject("Localization")->AddComponent<game::Localization>();
    w.CreateGameObject("SFX")->AddComponent<game::SFXManager>();
    GameObject* camGo = w.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -65});
    camGo->AddComponent<Camera>()->SetFieldOfView(50);
    auto* relay = w.CreateGameObject("Story")->AddComponent<Relay>();
    GameObject* g = Resources::Instantiate(w, "Stories/Story1");
    if (!g) return f;
    auto* story = g->GetComponent<game::StoryData>();
    relay->story = story;
    h.Step(10);
    story->AttachModel();
    // Every frame until the capture starts: update, routines, tweens and drawing.
    std::vector<double> times;
    int events = static_cast<int>(story->_scriptedEvent.size());
    while (story->CurrentEventIndex() < events && times.size() < 3600) {
        auto t0 = Clock::now();
        h.Step();
        glFinish();
        times.push_back(Ms(Clock::now() - t0));
    }
    // The capture's frames: the chapter camera renders into its new 1280x720 target.
    for (int i = 0; i < 10; ++i) {
        auto t0 = Clock::now();
        h.Step();
        glFinish();
        f.worstCapture = std::max(f.worstCapture, Ms(Clock::now() - t0));
    }
    if (times.empty()) return f;
    f.frames = static_cast<int>(times.size());
    std::sort(times.begin(), times.end());
    f.frame = times[times.size() / 2];
    return f;
}

}  // namespace

int main() {
    double ref1 = ReferenceFrame();
    Figures c = Chapter();
    double ref2 = ReferenceFrame();
    if (ref1 <= 0 || ref2 <= 0 || c.frame <= 0) {
        std::fprintf(stderr, "bench_chapter: no headless GL or no chapter scene\n");
        return 1;
    }
    double ref = (ref1 + ref2) / 2;
    std::printf("reference: 2,000 sprites, 3 layers, %dx%d (before/after drift %.2f)\n", kW, kH, ref2 / ref1);
    std::printf("chapter 1 during its script (median of %d frames, update + render): %.2fx reference (%.2f ms)\n",
                c.frames, c.frame / ref, c.frame);
    std::printf("longest frame of the capture into the 1280x720 chapter image: %.1f ms (must stay under 50 ms)\n",
                c.worstCapture);
    return c.worstCapture < 50 ? 0 : 2;
}
