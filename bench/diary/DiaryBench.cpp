// The home diary as a returning player sees it (chapter 2's pages, the picture in colour),
// then the same diary while the hand writes the right page. Reports update plus render per
// frame, and one page render into its 1252x1868 texture (as the flip's re-render does), each
// as a ratio to a frame of the 2,000-sprite reference scene drawn in the same run (before and
// after, averaged), at the same size.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/common/GameScreen.h"
#include "bench/common/SpriteScene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/boot/GameBoot.h"
#include "game/core/UserData.h"
#include "game/localization/LanguageEvent.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "tests/harness/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 540, kH = 960;
constexpr int kFrames = 240;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

template <class Fn> double MedianPerCall(int rounds, int frames, Fn&& fn) {
    std::vector<double> v;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) fn(i);
        glFinish();
        v.push_back(Ms(Clock::now() - t0) / frames);
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ReferenceFrame() {
    auto scene = pd::bench::SpriteScene::Make(std::filesystem::path(PD_SOURCE_ASSETS) / "Shaders", kW, kH);
    if (!scene) return -1;
    for (int i = 0; i < 10; ++i) scene->renderer->RenderFrame();
    double ms = MedianPerCall(5, 60, [&](int) { scene->renderer->RenderFrame(); });
    scene->world->Clear();
    return ms;
}

struct DiaryFigures {
    double home = -1, writing = -1, page = -1;
};

DiaryFigures Diary() {
    using namespace pd;
    DiaryFigures f;
    test::GameHarness h(pd::bench::GameScreen(kW, kH));
    auto started = game::Start(h.host(), {.bootScene = false});
    if (!h.hasGpu()) return f;
    // No ads side in this world: the story's events go nowhere.
    World& w = h.world();
    w.CreateGameObject("UserData")->AddComponent<game::UserData>();
    w.CreateGameObject("LanguageEvent")->AddComponent<game::LanguageEvent>();
    game::UserData::SetCurrentLevel(2);
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -65});
    cam->AddComponent<Camera>()->SetCullingMask(~(1u << 9) & ~(1u << 2));
    // Authored as the main scene does: the flag is set before the controller wakes.
    GameObject* holder = w.CreateGameObject("GameController");
    holder->SetActive(false);
    auto* gc = holder->AddComponent<game::GameController>();
    gc->_startFlow = true;
    holder->SetActive(true);
    h.StepSeconds(1.0f);
    game::DiaryController* diary = gc->Diary();
    if (!diary || !diary->Page(1)) return f;

    f.home = MedianPerCall(5, kFrames / 5, [&](int) { h.Step(); });
    // Page pictures are drawn only for a turn: this one is drawn once to get its target.
    diary->Page(0)->UpdateTexture();
    h.Step(3);
    if (Camera* pc = diary->Page(0)->_camera.Get()) {
        pc->gameObject()->SetActive(true);
        pc->SetTargetTexture(diary->Page(0)->Texture());
        f.page = MedianPerCall(5, 4, [&](int) { pc->Render(); });
        pc->gameObject()->SetActive(false);
    }
    diary->Page(1)->StartShowText();
    h.StepSeconds(0.6f);
    f.writing = MedianPerCall(5, kFrames / 10, [&](int) { h.Step(); });
    return f;
}

}  // namespace

int main() {
    double ref1 = ReferenceFrame();
    DiaryFigures d = Diary();
    double ref2 = ReferenceFrame();
    if (ref1 <= 0 || ref2 <= 0 || d.home <= 0) {
        std::fprintf(stderr, "bench_diary: no headless GL or no home diary\n");
        return 1;
    }
    double ref = (ref1 + ref2) / 2;
    std::printf("reference: 2,000 sprites, 3 layers, %dx%d, %.2f ms (before/after drift %.2f)\n", kW, kH, ref,
                ref2 / ref1);
    std::printf("home diary frame (update + render): %.2fx reference (%.2f ms)\n", d.home / ref, d.home);
    if (d.writing > 0)
        std::printf("diary frame while the hand writes: %.2fx reference (%.2f ms)\n", d.writing / ref, d.writing);
    if (d.page > 0)
        std::printf("one diary page render (1252x1868): %.2fx reference frame (%.2f ms)\n", d.page / ref, d.page);
    return 0;
}
