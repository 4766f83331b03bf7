/*
 * Keeps the picture and the controls clear of the ads. Insets asks the ads service for the strips
 * taken at the top and bottom; FitCamera turns them into a camera viewport and SafeAreaPanel into
 * canvas offsets. PlaceMrec works in screen pixels with y growing downward: it gathers the boxes
 * of the visible controls and tries one position after another until the ad box overlaps none of
 * them. If no position fits, the ad is held back.
 */
#include "game/ui/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/MrecAdController.h"
#include "game/core/GameManager.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"
#include "platform/AdNetworkService.h"
#include "platform/AdOverlay.h"
#include "platform/AdTypes.h"

namespace pd::game {

AdInsets SafeArea::Insets(const World& world, int screenWidth, int screenHeight) {
    AdsHooks* ads = world.services().Find<AdsHooks>();
    if (!ads || screenWidth <= 0 || screenHeight <= 0) return {};
    AdInsets in = ads->ScreenInsets(screenWidth, screenHeight);
    // Top is clamped first and bottom to what remains, so the height between them is never
    // negative. On a screen 2000 high, 1500 and 800 become 1500 and 500, which leaves 0.
    in.top = std::clamp(in.top, 0, screenHeight);
    in.bottom = std::clamp(in.bottom, 0, screenHeight - in.top);
    return in;
}

void SafeArea::FitCamera(Camera* camera) {
    // A camera that draws into a texture has no screen ads to avoid.
    if (!camera || camera->targetTexture()) return;
    const int w = camera->pixelWidth(), h = camera->pixelHeight();
    AdInsets in = Insets(camera->world(), w, h);
    const float fh = static_cast<float>(std::max(1, h));
    CameraRect r;
    // The viewport is measured from the bottom edge, so y comes from the bottom inset. With height
    // 2000, top 100 and bottom 200, y is 0.1 and the height 0.85.
    r.y = static_cast<float>(in.bottom) / fh;
    r.height = static_cast<float>(h - in.top - in.bottom) / fh;
    // This runs every frame, so the rect is set only when it differs.
    if (camera->rect() != r) camera->SetRect(r);
}

namespace {

// A control on an overlay canvas and everything drawn inside it (its label), on screen.
bool ControlBox(Button& button, float screenH, ScreenBox* out) {
    GameObject* g = button.gameObject();
    // Buttons on the ad overlay's layer, or on a canvas sorted at its level or above, do not
    // count; otherwise the ad would have to dodge its own parts.
    if (!g->activeInHierarchy() || g->layer() == platform::AdOverlay::kLayer) return false;
    Canvas* canvas = g->GetComponentInParent<Canvas>();
    if (!canvas || !canvas->IsOverlay() || canvas->rootCanvas()->sortingOrder() >= platform::AdOverlay::kSortingOrder)
        return false;
    // The box starts inside out, so the first corner replaces all four sides.
    ScreenBox b{1e30f, 1e30f, -1e30f, -1e30f};
    bool any = false;
    std::vector<RectTransform*> rects;
    g->GetComponentsInChildren<RectTransform>(rects);
    for (RectTransform* rt : rects) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        for (const Vec3& p : c) {
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            // Corners have y growing upward and boxes downward, hence the flip: on a screen 2000
            // high, a corner at 300 becomes 1700.
            b.y0 = std::min(b.y0, screenH - p.y);
            b.y1 = std::max(b.y1, screenH - p.y);
        }
        any = true;
    }
    if (any) *out = b;
    return any;
}

}  // namespace

std::vector<ScreenBox> SafeArea::ControlBoxes(World& world) {
    std::vector<ScreenBox> controls;
    const Renderer* renderer = Renderer::Of(world);
    if (!renderer) return controls;
    const auto h = static_cast<float>(renderer->ScreenHeight());
    for (Button* b : world.FindObjectsOfType<Button>()) {
        ScreenBox box;
        if (ControlBox(*b, h, &box)) controls.push_back(box);
    }
    return controls;
}

bool SafeArea::MrecBox(World& world, ScreenBox* out) {
    auto* mrec = world.FindObjectOfType<MrecAdController>();
    platform::BannerView* view = mrec ? mrec->bannerView() : nullptr;
    const Renderer* renderer = Renderer::Of(world);
    // False leaves *out untouched, so the caller must check the result before reading the box.
    if (!view || !renderer || !mrec->isShowedMrec || !view->IsLoaded()) return false;
    const platform::PixelRect r = view->ScreenRect(renderer->ScreenWidth(), renderer->ScreenHeight());
    *out = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
            static_cast<float>(r.y + r.h)};
    return true;
}

void SafeArea::PlaceMrec(World& world) {
    auto* mrec = world.FindObjectOfType<MrecAdController>();
    platform::BannerView* view = mrec ? mrec->bannerView() : nullptr;
    const Renderer* renderer = Renderer::Of(world);
    if (!view || !renderer) return;
    if (!mrec->isShowedMrec) {
        // With the ad not showing, the hold is released so that it does not carry over to the next
        // showing.
        mrec->Hold(false);
        return;
    }
    UIManager* ui = UIManager::Instance();
    // Nor over a pop-up or a toast being read.
    if ((ui && ui->IsShowPopup) || world.FindObjectOfType<Toast>()) {
        mrec->Hold(true);
        return;
    }
    const int w = renderer->ScreenWidth(), h = renderer->ScreenHeight();
    // The ad's size and place are in density-independent units and the controls in pixels. At
    // density 3, an ad of 300 by 250 covers 900 by 750 pixels.
    const float d = platform::ScreenDensity(w, h);
    const platform::AdSize size = view->size();
    const float mw = static_cast<float>(size.width) * d, mh = static_cast<float>(size.height) * d;
    const AdInsets in = Insets(world, w, h);
    const float top = static_cast<float>(in.top), bottom = static_cast<float>(h - in.bottom);

    const std::vector<ScreenBox> controls = ControlBoxes(world);
    const float gap = 4 * d;
    GameManager* gm = GameManager::Instance();
    // While a past diary is being read on the home screen, the ad gets no place at all.
    if (gm && gm->IsHome && !gm->IsShowDollHouse && gm->IsReadingPastDiary) {
        mrec->Hold(true);
        return;
    }
    if (gm && gm->IsHome && !gm->IsShowDollHouse) {
        // Home: the diary is read at the top; the ad goes as low as the controls let it.
        const float x = std::max(0.0f, (static_cast<float>(w) - mw) / 2);
        float y = bottom - mh;
        // Each failed try moves the ad above all the controls it hit, and y only decreases, so
        // none of those is hit again. One try per control plus one is therefore enough.
        for (size_t tries = 0; tries <= controls.size(); ++tries) {
            if (y < top) break;
            ScreenBox here{x, y, x + mw, y + mh};
            float above = -1;
            for (const ScreenBox& c : controls)
                if (here.Hits(c)) above = above < 0 ? c.y0 : std::min(above, c.y0);
            if (above < 0) {
                // Rounding down moves the ad up, away from the controls under it: y 938 at density
                // 3 is 312.67 and becomes 312.
                mrec->SetPlace(static_cast<int>(std::lround(x / d)), static_cast<int>(std::floor(y / d)));
                mrec->Hold(false);
                return;
            }
            // With bottom 2000, ad height 750 and gap 12, the first y is 1250. A control from 1700
            // to 1900 is hit, so the next y is 1700 - 12 - 750 = 938.
            y = above - gap - mh;
        }
        mrec->Hold(true);
        return;
    }
    // Its own place, kept inside the screen as the phone keeps it; then lower, step by step.
    const float x = std::clamp(static_cast<float>(MrecAdController::kPositionX) * d, 0.0f,
                               std::max(0.0f, static_cast<float>(w) - mw));
    // Starts at the ad's usual place, or at the top inset if that reaches lower.
    float y = std::max(top, static_cast<float>(MrecAdController::kPositionY) * d);
    // The same search in the other direction: each failed try drops the ad below the lowest
    // control it hit, so the same bound on tries holds.
    for (size_t tries = 0; tries <= controls.size(); ++tries) {
        if (y + mh > bottom) break;
        ScreenBox here{x, y, x + mw, y + mh};
        float below = -1;
        for (const ScreenBox& c : controls)
            if (here.Hits(c)) below = std::max(below, c.y1);
        if (below < 0) {
            // Rounds up here, since the controls already passed lie above: a control ending at 700
            // with gap 12 gives y 712, which at density 3 is 237.33 and becomes 238.
            mrec->SetPlace(static_cast<int>(std::lround(x / d)), static_cast<int>(std::ceil(y / d)));
            mrec->Hold(false);
            return;
        }
        y = below + gap;
    }
    // The space ran out before a free place was found, so the ad is held rather than laid over a
    // control.
    mrec->Hold(true);
}

void SafeAreaPanel::Fit() {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const Renderer* renderer = Renderer::Of(world());
    if (!rt || !root || !renderer) return;
    // Guards the divisions below against a scale factor of zero.
    const float scale = root->scaleFactor() > 0 ? root->scaleFactor() : 1.0f;
    AdInsets in = SafeArea::Insets(world(), renderer->ScreenWidth(), renderer->ScreenHeight());
    // Insets are pixels and offsets are canvas units, hence the division. The upper offset is
    // negative because it points inward from the top anchor: at scale 2, insets of 100 at the top
    // and 60 at the bottom give -50 and 30. The horizontal offsets stay as they were.
    Vec2 lo{rt->offsetMin().x, static_cast<float>(in.bottom) / scale};
    Vec2 hi{rt->offsetMax().x, -static_cast<float>(in.top) / scale};
    if (rt->offsetMin() != lo) rt->SetOffsetMin(lo);
    if (rt->offsetMax() != hi) rt->SetOffsetMax(hi);
}

void SafeAreaPanel::RegisterType() {
    if (TypeRegistry::Get().Find("SafeAreaPanel")) return;
    TypeBuilder<SafeAreaPanel>("SafeAreaPanel");
}

}  // namespace pd::game
