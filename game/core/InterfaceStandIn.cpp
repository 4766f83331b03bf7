/*
 * Fades a cover in or out for the splash and answers the other interface requests with a flag or a
 * log line. A splash request records its state at once, then a tween drives the cover's alpha and
 * runs the caller's callback at the end.
 */
#include "game/core/InterfaceStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace pd::game {

CanvasGroup* InterfaceStandIn::cover() const { return _splashScreen.Get(); }

void InterfaceStandIn::ShowSplash(bool isEnable, std::function<void()> callBack) {
    _isShowSplash = isEnable;
    CanvasGroup* group = _splashScreen.Get();
    // Without a cover the callback still runs, at once, so the caller is never left waiting.
    if (!group) {
        if (callBack) callBack();
        return;
    }
    group->gameObject()->SetActive(true);
    // Each fade starts from the opposite end: showing runs from 0 to 1, hiding from 1 to 0.
    group->SetAlpha(isEnable ? 0.0f : 1.0f);
    Tweens::Kill(group);
    Ref<CanvasGroup> ref(group);
    TweenHandle t = Tweens::To<float>(
        group,
        [ref] {
            CanvasGroup* g = ref.Get();
            return g ? g->alpha() : 0.0f;
        },
        [ref](float a) {
            if (CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        },
        isEnable ? 1.0f : 0.0f, kSplashFade);
    // The callback runs while the cover is still active; the Ref is read again afterwards because
    // the callback may have destroyed it.
    auto done = [ref, isEnable, callBack = std::move(callBack)] {
        if (callBack) callBack();
        if (CanvasGroup* g = ref.Get(); g && !isEnable) g->gameObject()->SetActive(false);
    };
    if (!t.IsActive()) {
        // No tween service: jump to the end.
        group->SetAlpha(isEnable ? 1.0f : 0.0f);
        done();
        return;
    }
    t.SetEase(Ease::Linear).OnComplete(std::move(done));
}

void InterfaceStandIn::ShowConnectionView() {
    // Stays set until CloseConnectionView, and also makes IsPopupShowing true.
    _isBlockConnection = true;
    Log::Warning("no internet connection");
}

void InterfaceStandIn::ShowToast(const std::string& message) { Log::Info("toast: " + message); }

void InterfaceStandIn::ShowUnlockView(std::shared_ptr<Sprite>, std::function<void()>) {
    Log::Info("unlock view: no interface manager in this scene");
}

void InterfaceStandIn::RegisterType() {
    TypeBuilder<InterfaceStandIn>("InterfaceStandIn").Field("_splashScreen", &InterfaceStandIn::_splashScreen);
}

}  // namespace pd::game
