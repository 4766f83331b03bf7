/*
 * Gives UI code small helpers for pausing, the store link, opening addresses and alpha fades. They
 * keep no state of their own, and the fades return a TweenHandle to which the caller can add
 * easing or a completion step.
 */
#include "game/ui/UiServices.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

#ifndef PD_PACKAGE_ID
#define PD_PACKAGE_ID "com.nimbrel.paperdolltales"
#endif

namespace pd::game {

// GameManager decides when there is one; only without it is the time scale set here, and resuming
// then gives 1, not an earlier scale.
void UiServices::PauseGame(World& world, bool isPause) {
    if (GameManager* gm = GameManager::Instance()) {
        gm->PauseGame(isPause);
        return;
    }
    world.time().timeScale = isPause ? 0.0f : 1.0f;
}

std::string UiServices::StoreLink() {
    return std::string("market://details?id=") + PD_PACKAGE_ID;
}

bool UiServices::OpenURL(const World& world, const std::string& url) {
    Device* d = DeviceService::Of(world);
    // False without a device service, so callers can tell that nothing was opened.
    return d && d->OpenURL(url);
}

namespace {
// An alpha tween read and written through the handle, so it ends quietly with its target.
template <class T, class Get, class Set> TweenHandle FadeOf(T* target, Get get, Set set, float to, float duration) {
    // A null target gives an empty handle and starts no tween.
    if (!target) return {};
    Ref<T> ref(target);
    auto read = [ref, get] {
        T* t = ref.Get();
        return t ? get(*t) : 0.0f;
    };
    auto write = [ref, set](float a) {
        if (T* t = ref.Get()) set(*t, a);
    };
    return Tweens::To<float>(target, read, write, to, duration);
}
}  // namespace

TweenHandle UiServices::FadeImage(Image* image, float to, float duration) {
    auto alpha = [](Image& i) { return i.color().a; };
    auto setAlpha = [](Image& i, float a) {
        // The colour is read again at each step, so a tint changed during the fade is kept and
        // only alpha moves.
        Color c = i.color();
        c.a = a;
        i.SetColor(c);
    };
    return FadeOf(image, alpha, setAlpha, to, duration);
}

TweenHandle UiServices::FadeGroup(CanvasGroup* group, float to, float duration) {
    auto alpha = [](CanvasGroup& g) { return g.alpha(); };
    auto setAlpha = [](CanvasGroup& g, float a) { g.SetAlpha(a); };
    return FadeOf(group, alpha, setAlpha, to, duration);
}

}  // namespace pd::game
