// The small views: RateView, UnlockView, ConnectionView.
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/sdk/MediationManager.h"
#include "game/ui/ConnectionView.h"
#include "game/ui/RateView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"
#include "game/ui/UnlockView.h"

namespace pd::game {

namespace {
// Does nothing when the object or its Button is missing, so a template may leave a button out. The
// handler gets the owner back as its argument, which lets callers pass lambdas that capture no
// view.
template <class T, class Fn> void BindClick(GameObject* go, T* owner, Fn fn) {
    if (!go) return;
    Button* b = go->GetComponent<Button>();
    if (!b) return;
    b->onClick().Connect(owner, [owner, fn] { fn(owner); });
}
}  // namespace

// ---- RateView

void RateView::Awake() {
    Popup::Awake();
    // Connecting again would run every star's handler twice per tap.
    if (_boundStars) return;
    _boundStars = true;
    for (size_t i = 0; i < _starButtons.size(); ++i) {
        // Each handler captures its own copy of the index, counted from zero: the third button
        // reports 2.
        int star = static_cast<int>(i);
        BindClick(_starButtons[i].Get(), this, [star](RateView* v) { v->OnClickStars(star); });
    }
}

// Lights every star up to and including the index: 2 lights three stars, and -1 would light none
// because the comparison is done in int.
void RateView::UpdateStars(int curStarIndex) {
    for (size_t k = 0; k < _stars.size(); ++k)
        if (GameObject* s = _stars[k].Get()) s->SetActive(static_cast<int>(k) <= curStarIndex);
}

// The index starts at zero, so only the fifth star (4) leads to the store; 0 to 3 just close the
// view. The rated flag is saved in both cases, before the branch.
void RateView::OnClickStars(int star) {
    UpdateStars(star);
    UserData::SetInt(Configs::IS_RATED, 1);
    if (star < 4) {
        OnClickHide(false);
        return;
    }
    Utils::Vibrate(world());
    DirectStore();
}

void RateView::DirectStore() {
    // No app-resume ad when the player comes back from the store.
    NimbrelSDK::MediationManager::SetSkipResumeAds(true);
    UiServices::OpenURL(world(), UiServices::StoreLink());
    OnClickHide(false);
}

// Closing without choosing a star leaves IS_RATED alone and notes the current level as the last
// one where rating was offered. The MREC is brought back both in the game manager's flag and on
// screen.
void RateView::OnClickClose() {
    UserData::SetLastRateLevel(UserData::CurrentLevel());
    if (GameManager* gm = GameManager::Instance()) gm->IsShowMrec = true;
    if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(true);
    OnClickHide(false);
}

void RateView::RegisterType() {
    TypeBuilder<RateView>("RateView")
        .Base<Popup>()
        .Field("_stars", &RateView::_stars)
        .Field("_starButtons", &RateView::_starButtons);
}

// ---- UnlockView

void UnlockView::Awake() {
    Popup::Awake();
    if (_boundReward) return;
    _boundReward = true;
    BindClick(_btnReward.Get(), this, [](UnlockView* v) { v->OnClickReward(); });
}

// Fills the view before showing it. Each call replaces the stored callback, so a reward goes to
// the item offered last.
void UnlockView::SetupUnlock(std::shared_ptr<Sprite> preview, std::function<void()> callback) {
    if (Image* img = _preview.Get()) {
        img->SetSprite(preview);
        img->SetNativeSize();
        // Stays 0 without a RectTransform, and the scale then falls back to 1 instead of dividing
        // by zero.
        float h = 0;
        if (RectTransform* rt = img->GetComponent<RectTransform>()) h = rt->sizeDelta().y;
        // Brings the native height to MAX_HEIGHT in either direction: a 400-high sprite gets 0.5,
        // a 100-high one gets 2.
        float s = h > 0 ? MAX_HEIGHT / h : 1.0f;
        img->transform()->SetLocalScale({s, s, 0});
    }
    _callback = std::move(callback);
    OnShow();
}

void UnlockView::OnClickReward() {
    if (!_callback) return;
    // The ad answers later, when the view may be gone, so the handler holds a Ref and looks it up
    // again.
    Ref<UnlockView> self(this);
    AdsHooks* ads = world().services().Require<AdsHooks>();
    if (!ads) return;
    ads->ShowRewarded([self](bool success) {
        UnlockView* v = self.Get();
        // A failed or unfinished ad leaves the view open with its callback kept, so the player can
        // try again.
        if (!success || !v) return;
        if (v->_callback) v->_callback();
        v->OnClickHide(false);
    });
}

void UnlockView::RegisterType() {
    TypeBuilder<UnlockView>("UnlockView")
        .Base<Popup>()
        .Field("_preview", &UnlockView::_preview)
        .Field("_btnReward", &UnlockView::_btnReward);
}

// ---- ConnectionView

void ConnectionView::Awake() {
    Popup::Awake();
    if (_boundRetry) return;
    _boundRetry = true;
    BindClick(_btnRetry.Get(), this, [](ConnectionView* v) { v->OnClickRetry(); });
}

// Pairs with OnClickHide, which turns the daily reward button back on.
void ConnectionView::OnShow() {
    Popup::OnShow();
    if (UIManager* ui = UIManager::Instance()) ui->EnableDailyReward(false);
}

void ConnectionView::OnClickHide(bool isFade) {
    // A close already running keeps the view blocking until it has gone.
    if (!IsAllowClick) return;
    // The block is lifted before the base class starts closing; the daily reward button returns
    // after that call.
    UIManager* ui = UIManager::Instance();
    if (ui) ui->SetBlockConnection(false);
    Popup::OnClickHide(isFade);
    if (ui) ui->EnableDailyReward(true);
}

// Closes only when the connection check passes; otherwise the view stays up, still blocking, and a
// toast tells the player why.
void ConnectionView::OnClickRetry() {
    if (Utils::CheckInternetConnection(world())) {
        OnClickHide(false);
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowToast(kNoInternet);
}

void ConnectionView::RegisterType() {
    TypeBuilder<ConnectionView>("ConnectionView").Base<Popup>().Field("_btnRetry", &ConnectionView::_btnRetry);
}

}  // namespace pd::game
