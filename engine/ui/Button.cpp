/*
 * Keeps a pressed flag from the pointer events and, on each Update, fades the target graphic's
 * tint towards the colour the current state calls for. State changes do not start a fade
 * themselves: Update compares the wanted colour with the current goal, so changes to the switch,
 * the groups or the colours are picked up the same way.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace pd {

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

Color Button::TargetTint() const {
    // Disabled wins over pressed. Channels are capped at 1 after scaling: a multiplier of 2 turns
    // 0.4 into 0.8 and 0.7 into 1.
    Color c = !IsInteractable() ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_;
    return {std::min(1.0f, c.r * colorMultiplier_), std::min(1.0f, c.g * colorMultiplier_),
            std::min(1.0f, c.b * colorMultiplier_), std::min(1.0f, c.a * colorMultiplier_)};
}

void Button::Awake() {
    if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
}

void Button::OnEnable() {
    pressed_ = false;
    tintFrom_ = tintTo_ = TargetTint();
    // Counts the fade as already finished, so an enabled button shows its colour at once.
    tintTime_ = fadeDuration_;
    if (transition_ == ButtonTransition::ColorTint)
        if (Graphic* g = targetGraphic()) g->SetTint(tintTo_);
}

void Button::OnDisable() {
    pressed_ = false;
    if (transition_ == ButtonTransition::ColorTint)
        if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
}

void Button::Update() {
    if (transition_ != ButtonTransition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color want = TargetTint();
    if (!(want == tintTo_)) {
        // Starts from the tint now showing, not the old goal, so a press released halfway fades
        // back without a jump.
        tintFrom_ = g->tint();
        tintTo_ = want;
        tintTime_ = 0;
    }
    // Tints fade on real time, so a paused game still shows presses.
    float dt = world().time().unscaledDeltaTime;
    tintTime_ += dt;
    float t = fadeDuration_ > 0 ? std::min(1.0f, tintTime_ / fadeDuration_) : 1.0f;
    g->SetTint(Color::Lerp(tintFrom_, tintTo_, t));
}

void Button::OnPointerDown(PointerEventData&) {
    // Decided once, at the press: a button that becomes interactable under a held finger does not
    // turn pressed.
    pressed_ = IsInteractable();
    onPointerDown_.Emit();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    onPointerUp_.Emit();
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again here because the pointer-up handlers run just before the click and may have
    // switched the button off.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Emit();
}

void Button::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("Button")) return;
    if (!reg.FindEnum(typeid(ButtonTransition)))
        reg.AddEnum<ButtonTransition>("ButtonTransition", {{"None", 0}, {"ColorTint", 1}});
    TypeBuilder<Button>("Button")
        .Field("interactable", &Button::interactable_)
        .Field("transition", &Button::transition_)
        .Field("targetGraphic", &Button::targetGraphic_)
        .Field("normalColor", &Button::normalColor_)
        .Field("pressedColor", &Button::pressedColor_)
        .Field("disabledColor", &Button::disabledColor_)
        .Field("colorMultiplier", &Button::colorMultiplier_)
        .Field("fadeDuration", &Button::fadeDuration_);
}

}  // namespace pd
