/*
 * Opens and closes a modal view with tweens on real time: OnShow and OnHide scale the panel, while
 * OnFadeIn and OnFadeOut scale and fade it together. IsAllowClick is the shared guard: it drops
 * when an animation starts and returns when it ends, and the opening calls and OnClickHide ignore
 * requests in between. OnEnable raises the pop-up flag, pauses the game if asked and holds the
 * backdrop. OnDisable releases the backdrop and normally the flag, while the pause is lifted on
 * the closing path.
 */
#include "game/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"

namespace pd::game {

CanvasGroup* Popup::panel() const {
    return _panel.Get();
}
Image* Popup::mask() const {
    return _mask.Get();
}

void Popup::Awake() {
    if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
    // Keeps the handler connected once even if Awake runs again; a second connection would run the
    // close twice per tap.
    if (_bound) return;
    _bound = true;
    if (GameObject* close = _btnClose.Get())
        if (Button* b = close->GetComponent<Button>()) {
            // Goes through the virtual method, so a derived view can change what its close button
            // does without connecting its own handler.
            b->onClick().Connect(this, [this] { OnClickCloseControl(); });
        }
}

void Popup::OnEnable() {
    if (UIManager* ui = UIManager::Instance()) ui->IsShowPopup = true;
    if (_isPause) UiServices::PauseGame(world(), true);
    // A view without a mask holds no backdrop, and the scene behind it keeps being drawn as usual.
    if (Image* m = _mask.Get())
        if (Renderer* r = Renderer::Of(world())) _still = r->HoldBackdrop(m->gameObject());
}

void Popup::OnDisable() {
    _still.Reset();
    UIManager* ui = UIManager::Instance();
    // The connection view keeps the flag set while it is up.
    if (ui && !ui->IsBlockConnection()) ui->IsShowPopup = false;
}

float Popup::MaskAlpha() const {
    Image* m = _mask.Get();
    return m ? m->color().a : 0.0f;
}

void Popup::SetMaskAlpha(float a) {
    if (Image* m = _mask.Get()) {
        Color c = m->color();
        c.a = a;
        m->SetColor(c);
    }
}

// Puts the view in its closed starting state: mask clear, panel transparent and at zero scale,
// root stretched over its parent with no margins. The close button is switched back on because
// OnClickHide may have hidden it. Both opening calls start from here, so whatever an earlier close
// left behind does not show.
void Popup::Reset() {
    if (GameObject* close = _btnClose.Get()) close->SetActive(true);
    SetMaskAlpha(0);
    if (CanvasGroup* p = _panel.Get()) {
        p->SetAlpha(0);
        p->transform()->SetLocalScale({0, 0, 0});
    }
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition({0, 0, 0});
    if (RectTransform* rt = _rectTransform.Get()) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

namespace {
// The pop-ups fade on real time: they come and go while the game is paused.
TweenHandle TweenMask(Image* m, float to, float d) {
    return UiServices::FadeImage(m, to, d).SetUpdate(true);
}
TweenHandle TweenGroup(CanvasGroup* g, float to, float d) {
    return UiServices::FadeGroup(g, to, d).SetUpdate(true);
}
}  // namespace

void Popup::OnShow() {
    // A request that comes during an animation is dropped, not queued.
    if (!IsAllowClick) return;
    IsAllowClick = false;
    Reset();
    // The last sibling draws on top, so the newest pop-up covers the others under the same parent.
    transform()->SetAsLastSibling();
    CanvasGroup* p = _panel.Get();
    // Reset left the panel transparent, and this opening animates only its scale, so the alpha has
    // to be set at once.
    if (p) p->SetAlpha(1);
    auto done = [this] { IsAllowClick = true; };
    TweenHandle t =
        p ? Tweens::Scale(p->transform(), _targetScale, 0.4f).SetEase(Ease::OutBack).SetUpdate(true) : TweenHandle{};
    // done has to run either way. Without a panel there is no tween to complete, and IsAllowClick
    // would stay false and block later opens and closes.
    if (t.IsActive()) t.OnComplete(this, done);
    else done();
    TweenMask(_mask.Get(), _targetAlpha, 0.4f);
}

void Popup::OnFadeIn() {
    if (!IsAllowClick) return;
    IsAllowClick = false;
    Reset();
    CanvasGroup* p = _panel.Get();
    auto done = [this] { IsAllowClick = true; };
    if (!p) {
        done();
        return;
    }
    // The panel starts oversized and shrinks into place while it fades in: from 1.5 to 1 in 0.3 s
    // with the default target scale.
    p->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    TweenHandle t = Tweens::Scale(p->transform(), _targetScale, 0.3f).SetEase(Ease::OutSine).SetUpdate(true);
    if (t.IsActive()) t.OnComplete(this, done);
    else done();
    TweenGroup(p, 1, 0.3f);
    TweenMask(_mask.Get(), _targetAlpha, 0.3f);
}

void Popup::OnClickHide(bool isFade) {
    if (!IsAllowClick) return;
    // Closing the settings view gives the home screen back its build-home button and daily reward.
    // Inside the doll house these and the close button are left alone. Without a GameManager only
    // the close button is hidden.
    if (IsSetting) {
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->IsShowDollHouse) {
            if (gm && gm->IsHome) {
                if (UIManager* ui = UIManager::Instance()) {
                    ui->SetActiveBtnBuildHome(true);
                    ui->EnableDailyReward(true);
                }
            }
            if (GameObject* close = _btnClose.Get()) close->SetActive(false);
        }
        if (gm) gm->IsShowMrec = true;
    }
    // The game resumes as the closing animation starts, not when it ends.
    if (_isPause) UiServices::PauseGame(world(), false);
    Utils::Vibrate(world());
    if (isFade) OnFadeOut([] {});
    else OnHide([] {});
}

void Popup::OnHide(Callback callBack) {
    IsAllowClick = false;
    auto done = [this, callBack = std::move(callBack)] {
        IsAllowClick = true;
        // Deactivating before the callback matters: OnDisable lowers IsShowPopup, and if the
        // callback opened another pop-up first, that one would lose the flag it had just raised.
        gameObject()->SetActive(false);
        // OnClickHide has already lifted the pause; this covers callers that come to OnHide
        // directly.
        if (_isPause) UiServices::PauseGame(world(), false);
        if (callBack) callBack();
    };
    CanvasGroup* p = _panel.Get();
    TweenHandle t = p ? Tweens::Scale(p->transform(), 0.0f, 0.3f).SetEase(Ease::InBack).SetUpdate(true) : TweenHandle{};
    TweenMask(_mask.Get(), 0, 0.3f);
    if (t.IsActive()) t.OnComplete(this, std::move(done));
    else done();
}

// Mirrors OnFadeIn: the panel grows to 1.5 while it and the mask fade out. Unlike OnHide, it
// leaves the pause to its caller, and OnClickHide lifts it beforehand.
void Popup::OnFadeOut(Callback callBack) {
    IsAllowClick = false;
    auto done = [this, callBack = std::move(callBack)] {
        IsAllowClick = true;
        gameObject()->SetActive(false);
        if (callBack) callBack();
    };
    CanvasGroup* p = _panel.Get();
    TweenHandle t =
        p ? Tweens::Scale(p->transform(), 1.5f, 0.3f).SetEase(Ease::OutSine).SetUpdate(true) : TweenHandle{};
    TweenGroup(p, 0, 0.3f);
    TweenMask(_mask.Get(), 0, 0.3f);
    if (t.IsActive()) t.OnComplete(this, std::move(done));
    else done();
}

void Popup::ActiveMrec() {
    GameManager* gm = GameManager::Instance();
    // Nothing is requested on level 1 or while IsShowMrec is off; closing the settings view turns
    // that flag on.
    if (UserData::CurrentLevel() != 1 && gm && gm->IsShowMrec)
        if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(true);
}

void Popup::RegisterType() {
    TypeBuilder<Popup>("Popup")
        .Field("_rectTransform", &Popup::_rectTransform)
        .Field("_mask", &Popup::_mask)
        .Field("_panel", &Popup::_panel)
        .Field("_targetAlpha", &Popup::_targetAlpha)
        .Field("_targetScale", &Popup::_targetScale)
        .Field("_isPause", &Popup::_isPause)
        .Field("_btnClose", &Popup::_btnClose)
        .Field("IsSetting", &Popup::IsSetting);
}

}  // namespace pd::game
