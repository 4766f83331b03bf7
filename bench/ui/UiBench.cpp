// Interface frames with 40 text labels and 40 images: unchanged (the steady state: cached
// layouts, cached glyph quads), a typing reveal (a colour tag moves every frame: glyphs
// re-coloured, nothing laid out), and every label's text changing (shaping and layout
// each frame, the baseline). Prints the ratios of the medians against the baseline of the
// same run and the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/common/Medians.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Utf8.h"
#include "tests/util/AllocCounter.h"

using namespace pd;

namespace {

constexpr int kLabels = 40;
const std::string kLine = "Xin chào! Hôm nay chúng ta đi dự tiệc trong vườn nhé.";

// Member order matters: ui is built from a reference to world, so world must be declared first,
// and it then also outlives ui on destruction.
struct UiScene {
    World world;
    Renderer renderer{1080, 1920, "/nonexistent"};
    UISystem ui{world};
    std::vector<Text*> labels;
    std::vector<char32_t> cps;
    DrawList list;
    RenderView view;
    UiScene() {
        ui.SetRenderer(&renderer);
        ui.SetDefaultFont(Font::LoadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"));
        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < kLabels; ++i) {
            GameObject* go = world.CreateGameObject("Bubble", canvas->transform());
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetSizeDelta({500, 160});
            // Two columns of twenty rows: the integer division i / 2 gives both labels of a pair
            // the same row. Label 0 sits at (-250, -900), label 39 at (250, 19 * 90 - 900 = 810).
            rt->SetAnchoredPosition({static_cast<float>(i % 2) * 500 - 250, static_cast<float>(i / 2) * 90 - 900});
            go->AddComponent<Image>();
            GameObject* lg = world.CreateGameObject("Text", go->transform());
            lg->AddComponent<RectTransform>()->SetSizeDelta({480, 150});
            Text* t = lg->AddComponent<Text>();
            t->SetFontSize(30);
            t->SetText(kLine);
            labels.push_back(t);
        }
        // Decoded once so the reveal can split the line between code points; a cut by byte could
        // fall inside a multi-byte letter.
        DecodeUtf8(kLine, cps);
        view.targetWidth = 1080;
        view.targetHeight = 1920;
        // Runs one frame during construction, so first-use work is done before any timed loop
        // starts.
        Frame();
    }
    void Frame() {
        ui.UpdateCanvases();
        // Emptied before each Submit, so quads from earlier frames don't pile up in the reused
        // list.
        list.Clear();
        ui.Submit(view, list);
    }
};

// Built on the first call and shared by every benchmark and main, so a benchmark that changes the
// labels has to put kLine back when it ends.
UiScene& Shared() {
    static UiScene s;
    return s;
}

void BM_Steady(benchmark::State& st) {
    UiScene& s = Shared();
    for (auto _ : st) {
        s.Frame();
        benchmark::DoNotOptimize(s.list.QuadCount());
    }
}
BENCHMARK(BM_Steady)->Repetitions(5);

void BM_Reveal(benchmark::State& st) {
    UiScene& s = Shared();
    size_t n = 0;
    std::string text;
    for (auto _ : st) {
        // Steps through every split point and wraps: with 3 code points n runs 1, 2, 3, 0, 1. At n
        // equal to the size the coloured tail is empty.
        n = (n + 1) % (s.cps.size() + 1);
        text = EncodeUtf8({s.cps.data(), n}) + "<color=#00000000>" + EncodeUtf8({s.cps.data() + n, s.cps.size() - n}) +
               "</color>";
        for (Text* t : s.labels) t->SetText(text);
        s.Frame();
    }
    for (Text* t : s.labels) t->SetText(kLine);
}
BENCHMARK(BM_Reveal)->Repetitions(5);

void BM_Relayout(benchmark::State& st) {
    UiScene& s = Shared();
    int k = 0;
    for (auto _ : st) {
        ++k;
        // The suffix alternates, so the text always differs from the previous frame's: k = 1 gives
        // "!", k = 2 gives "?".
        for (Text* t : s.labels) t->SetText(kLine + (k % 2 ? "!" : "?"));
        s.Frame();
    }
    for (Text* t : s.labels) t->SetText(kLine);
}
BENCHMARK(BM_Relayout)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    pd::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Guards the divisions below. A ratio of 0.25 means a quarter of the baseline's time.
    if (const double base = reporter.MedianNs("BM_Relayout"); base > 0) {
        std::printf("ratios of the medians of %d repetitions:\n", reporter.Repetitions("BM_Relayout"));
        std::printf("  steady / relayout every frame: %.3f\n", reporter.MedianNs("BM_Steady") / base);
        std::printf("  reveal (tag moves) / relayout every frame: %.3f\n", reporter.MedianNs("BM_Reveal") / base);
    }
    UiScene& s = Shared();
    // Absorbs work left over from the last benchmark's text reset, so it isn't counted as
    // steady-state allocation.
    s.Frame();
    pd::test::ArmAllocCounter(true);
    for (int i = 0; i < 100; ++i) s.Frame();
    pd::test::ArmAllocCounter(false);
    std::printf("heap allocations per steady frame: %.2f\n", static_cast<double>(pd::test::AllocCount()) / 100.0);
    benchmark::Shutdown();
    return 0;
}
