#pragma once
// Base of the modal views: a dark backdrop fades in and the content panel springs up;
// closing reverses it. Every animation runs on real time, so a pop-up that pauses the game
// still animates. While one is up, UIManager.IsShowPopup tells touch handlers to ignore
// the scene.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/BackdropHold.h"

namespace pd {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace pd

namespace pd::game {

class Popup : public Component {
    PD_COMPONENT(Popup)
public:
    using Callback = std::function<void()>;
    Popup() = default;

    virtual void OnShow();
    virtual void OnFadeIn();
    virtual void OnClickHide(bool isFade);

    void Reset();
    void OnHide(Callback callBack);
    void OnFadeOut(Callback callBack);
    void ActiveMrec();

    bool IsAllowClick = true;
    bool IsSetting = false;

    CanvasGroup* panel() const;
    Image* mask() const;
    GameObject* btnClose() const { return _btnClose.Get(); }
    bool isPause() const { return _isPause; }
    float targetAlpha() const { return _targetAlpha; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // What the close control does; RateView remembers the level first.
    virtual void OnClickCloseControl() { OnClickHide(false); }

    Ref<RectTransform> _rectTransform;
    Ref<Image> _mask;
    Ref<CanvasGroup> _panel;
    float _targetAlpha = 0.7f;
    float _targetScale = 1.0f;
    bool _isPause = false;
    Ref<GameObject> _btnClose;

private:
    void SetMaskAlpha(float a);
    float MaskAlpha() const;
    bool _bound = false;
    // What lies behind the pop-up and its dim stays still while it is up: drawn from one copy.
    BackdropHold _still;
};

}  // namespace pd::game
