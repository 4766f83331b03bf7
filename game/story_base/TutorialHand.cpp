/*
 * Fades the hand by writing one opacity value to its materials frame by frame, from routines
 * started on this component. SetupTutHand cancels earlier fades, places the hand and leaves it
 * active but invisible; FadeIn then raises the opacity, and FadeOut lowers it and deactivates the
 * object. The handles of started fades gather in _fades until the next setup or a disable clears
 * them.
 */
#include "game/story_base/TutorialHand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"

namespace pd::game {

namespace {
constexpr const char* kOpacity = "_Opacity";
}  // namespace

void TutorialHand::SetOpacity(float value) {
    for (auto& m : _handMaterial)
        if (m) m->SetFloat(kOpacity, value);
}

float TutorialHand::Opacity() const {
    // SetOpacity writes the same value to each material, so the first one present speaks for the
    // rest.
    for (auto& m : _handMaterial)
        if (m) return m->GetFloat(kOpacity);
    return 0.0f;
}

void TutorialHand::SetupTutHand(Vec3 position) {
    // A fade left running would write its own value over the zero set below on its next frame.
    for (RoutineHandle h : _fades) StopRoutine(h);
    _fades.clear();
    transform()->SetPosition(position);
    gameObject()->SetActive(true);
    SetOpacity(0.0f);
}

void TutorialHand::FadeIn(Callback callback) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // The object may be active itself yet sit under an inactive parent; then no fade starts and
    // the callback is not called.
    if (!gameObject()->activeInHierarchy()) return;
    _fades.push_back(StartRoutine(this, FadeInRoutine(std::move(callback))));
}

void TutorialHand::FadeOut(float delay, Callback callback) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) return;
    _fades.push_back(StartRoutine(this, FadeOutRoutine(delay, std::move(callback))));
}

Routine TutorialHand::FadeInRoutine(Callback callback) {
    SetOpacity(0.0f);
    float elapsed = 0.0f;
    while (true) {
        co_await NextFrame();
        elapsed += world().time().deltaTime;
        // The clamp makes the last step land on exactly 1: with frames of 0.1 s, p runs 0.4, 0.8,
        // 1.
        float p = std::min(1.0f, elapsed / kFadeIn);
        SetOpacity(p);
        if (p >= 1.0f) break;
    }
    if (callback) callback();
}

Routine TutorialHand::FadeOutRoutine(float delay, Callback callback) {
    if (delay > 0) co_await Wait(delay);
    float elapsed = 0.0f;
    while (true) {
        co_await NextFrame();
        elapsed += world().time().deltaTime;
        float p = std::min(1.0f, elapsed / kFadeOut);
        SetOpacity(1.0f - p);
        if (p >= 1.0f) break;
    }
    // The callback runs while the hand is still active; deactivation comes after it.
    if (callback) callback();
    gameObject()->SetActive(false);
}

void TutorialHand::OnDisable() {
    // Routines stop with the object; the tweens the callers put on it stop here.
    _fades.clear();
    Tweens::Kill(transform());
}

void TutorialHand::RegisterType() {
    if (TypeRegistry::Get().Find("TutorialHand")) return;
    TypeBuilder<TutorialHand>("TutorialHand").Field("_handMaterial", &TutorialHand::_handMaterial);
}

}  // namespace pd::game
