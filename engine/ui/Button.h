#pragma once
// A control that reacts to a press: pointer down and up events (press feedback), a click
// when the press is released over it, and a colour tint of its target graphic for the
// normal, pressed and disabled states. The down and up events come whenever the press
// lands on it; the click only while it is interactable (its own switch and every group
// fade above it).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace pd {

enum class ButtonTransition { None, ColorTint };

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    PD_COMPONENT(Button)
public:
    Button() = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Its own switch and the group fades above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    ButtonTransition transition() const { return transition_; }
    void SetTransition(ButtonTransition t) { transition_ = t; }
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    Color normalColor() const { return normalColor_; }
    void SetNormalColor(Color c) { normalColor_ = c; }
    Color pressedColor() const { return pressedColor_; }
    void SetPressedColor(Color c) { pressedColor_ = c; }
    Color disabledColor() const { return disabledColor_; }
    void SetDisabledColor(Color c) { disabledColor_ = c; }
    float fadeDuration() const { return fadeDuration_; }
    void SetFadeDuration(float s) { fadeDuration_ = s; }

    Signal<>& onClick() { return onClick_; }
    Signal<>& onPointerDown() { return onPointerDown_; }
    Signal<>& onPointerUp() { return onPointerUp_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Color TargetTint() const;

    bool interactable_ = true;
    ButtonTransition transition_ = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic_;
    Color normalColor_ = Color::White();
    Color pressedColor_ = Color::FromRGBA8(200, 200, 200);
    Color disabledColor_ = Color::FromRGBA8(200, 200, 200, 128);
    float colorMultiplier_ = 1;
    float fadeDuration_ = 0.1f;

    Signal<> onClick_, onPointerDown_, onPointerUp_;
    bool pressed_ = false;
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float tintTime_ = 0;
};

}  // namespace pd
