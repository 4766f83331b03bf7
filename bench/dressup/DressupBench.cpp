// The dressing screen as a player sees it: two pages of the book open, a doll wearing six
// pieces, the hand carrying a seventh along a moving finger. Reports update plus render per
// frame and one page-picture capture, each as a ratio to a frame of the 2,000-sprite
// reference scene drawn in the same run (before and after, averaged), at the same size.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "bench/common/SpriteScene.h"
#include "engine/render/Camera.h"
#include "game/core/GameBoot.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/DressupTypes.h"
#include "game/dressup/DressingScreen.h"
#include "game/story/GameController.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "tests/harness/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 540, kH = 960;
constexpr int kFrames = 300;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Median of `rounds` timings of `frames` calls each, in ms per call.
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

struct DressingFigures {
    double frame = -1, capture = -1;
    int worn = 0, onPages = 0;
    bool carrying = false;
};

DressingFigures Dressing() {
    using namespace pd;
    DressingFigures f;
    test::HarnessOptions o;
    o.gpu = true;
    o.screenWidth = kW;
    o.screenHeight = kH;
    test::GameHarness h(o);
    if (!h.hasGpu()) return f;
    game::RegisterTypes();
    game::RegisterDressupTypes();
    game::DressupServices::Get().trackEvent = [](const std::string&) {};  // no analytics here
    World& w = h.world();
    w.CreateGameObject("UserData")->AddComponent<game::UserData>();
    auto* gc = w.CreateGameObject("GameController")->AddComponent<game::GameController>();
    game::DressingScreen::Ensure(gc->_fashionBook, gc->_hand);
    gc->CreateModel("Dolls/doll01");
    if (game::BookController* b = gc->_fashionBook.Get())
        b->InitBookContent(std::vector<std::string>{"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess", "ItemSets/Winter"},
                           true, false);
    h.StepSeconds(1.0f);
    game::ModelController* model = gc->CurrentModel();
    game::BookController* book = gc->_fashionBook.Get();
    if (!model || !book) return f;

    // The sets on the open spread; six free pieces of different slots go onto the doll.
    std::vector<game::ItemSets*> sets;
    for (const char* page : {"PageLeft", "PageRight"})
        if (GameObject* p = w.Find(std::string("FashionBook/") + page))
            for (auto* s : p->GetComponentsInChildren<game::ItemSets>()) sets.push_back(s);
    std::vector<game::ItemWearable*> items;
    for (auto* s : sets)
        for (auto* it : s->GetAllItem()) items.push_back(it);
    f.onPages = static_cast<int>(items.size());
    std::set<int> slots;
    game::ItemWearable* carried = nullptr;
    for (auto* it : items) {
        if (it->IsLock) continue;
        if (f.worn < 6 && slots.insert(static_cast<int>(it->_slotID)).second) {
            model->EquipItem(it);
            ++f.worn;
        } else if (!carried && !slots.count(static_cast<int>(it->_slotID))) {
            carried = it;
        }
    }
    h.StepSeconds(2.0f);  // equip tweens and page recaptures settle

    // The finger presses the seventh piece and keeps moving in a slow circle above the book.
    Camera* cam = Camera::main();
    Vec3 at = carried ? carried->transform()->position() : Vec3{0, -10, 0};
    Vec3 sp = cam->WorldToScreenPoint(at);
    h.Press(sp.x, kH - sp.y);
    h.StepSeconds(0.6f);
    auto finger = [&](int i) {
        float a = static_cast<float>(i) * 0.05f;
        h.Move(kW * 0.5f + 120 * std::cos(a), kH * 0.45f + 120 * std::sin(a));
        h.Step();
    };
    for (int i = 0; i < 30; ++i) finger(i);
    f.carrying = gc->_hand && gc->_hand->IsHold;
    f.frame = MedianPerCall(5, kFrames / 5, finger);

    // One page picture: the set's own camera into its 1252x1868 target, as the capture does.
    if (!sets.empty()) {
        if (Camera* pc = sets.front()->_camera.Get(); pc && pc->targetTexture())
            f.capture = MedianPerCall(5, 4, [&](int) { pc->Render(); });
    }
    h.Release(kW * 0.5f, kH * 0.45f);
    h.Step();
    return f;
}

}  // namespace

int main() {
    double ref1 = ReferenceFrame();
    DressingFigures d = Dressing();
    double ref2 = ReferenceFrame();
    if (ref1 <= 0 || ref2 <= 0 || d.frame <= 0) {
        std::fprintf(stderr, "bench_dressup: no headless GL or no dressing screen\n");
        return 1;
    }
    double ref = (ref1 + ref2) / 2;
    std::printf("reference: 2,000 sprites, 3 layers, %dx%d (before/after drift %.2f)\n", kW, kH, ref2 / ref1);
    std::printf("dressing screen frame (update + render, %d items on the spread, %d worn, hand carrying): %.2fx reference\n",
                d.onPages, d.worn, d.frame / ref);
    if (!d.carrying) std::printf("(the hand did not pick the carried piece up)\n");
    if (d.capture > 0) std::printf("one page-picture capture (1252x1868): %.2fx reference frame\n", d.capture / ref);
    return 0;
}
