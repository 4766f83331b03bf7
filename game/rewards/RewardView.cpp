/*
 * Pays coins from one of two button layouts and then closes the pop-up. SetType picks the layout
 * and opens it. A click goes either straight to DelayClose or through PayAfterAd, which gets there
 * only when the ad reports success. DelayClose stores the coins first, then sets _paying, which
 * blocks further clicks while the coins fly and a delayed call waits to close. The paid and the
 * unpaid way out both run AfterClose, which brings back what the pop-up had covered.
 */
#include "game/rewards/RewardView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/rewards/CoinFlight.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIManager.h"

namespace pd::game {

using rewards::BindClick;
using rewards::Show;

void RewardView::Awake() {
    Popup::Awake();
    if (_bound) return;
    _bound = true;
    BindClick(_btnFree.Get(), this, [this] { OnClickReward(); });
    BindClick(_btnClaim.Get(), this, [this] { OnClickClaim(0); });
    BindClick(_btnClaimTwice.Get(), this, [this] { OnClickClaim(1); });
}

// An index outside the authored list gives null instead of reading past its end.
GameObject* RewardView::layout(int i) const {
    return i >= 0 && i < static_cast<int>(_layoutBtn.size()) ? _layoutBtn[static_cast<size_t>(i)].Get() : nullptr;
}

void RewardView::SetType(int index) {
    SFXManager::Play(Configs::SOUND_INDEX::REWARD_APPEAR);
    // Index 0 is the free layout and any other value the battle one, so 1 shows +100 with the
    // default amounts.
    bool battle = index != 0;
    int value = battle ? BATTLE_REWARD_VALUE : FREE_REWARD_VALUE;
    if (Text* t = _textRewardValue.Get()) t->SetText("+" + std::to_string(value));
    Show(layout(1), battle);
    Show(layout(0), !battle);
    // A payment leaves this flag set; without the reset, a pop-up shown again would ignore its
    // buttons.
    _paying = false;
    OnShow();
}

void RewardView::OnClickReward() {
    if (!IsAllowClick || _paying) return;
    PayAfterAd(FREE_REWARD_VALUE);
}

void RewardView::OnClickClaim(int type) {
    if (!IsAllowClick || _paying) return;
    if (type == 0) DelayClose(BATTLE_REWARD_VALUE);
    else PayAfterAd(2 * BATTLE_REWARD_VALUE);
}

void RewardView::PayAfterAd(int value) {
    AdsHooks* ads = world().services().Require<AdsHooks>();
    if (!ads) return;
    ads->ShowRewarded(OwnedBy<bool>(this, [this, value](bool success) {
        // _paying is tested again because the plain claim can be tapped while the ad is pending;
        // whichever comes second pays nothing.
        if (!success || _paying) return;
        Show(_btnClose.Get(), false);
        DelayClose(value);
    }));
}

void RewardView::DelayClose(int value) {
    // Nothing is shown as paid until the store accepts it. On failure _paying is still false, so
    // the player can claim again.
    bool stored = UserData::AddCoins(value);
    if (!stored) {
        if (auto* ui = world().services().Require<UiHooks>()) ui->ShowSaveFailedNotice();
        return;
    }
    _paying = true;
    IsAllowClick = false;
    Show(layout(0), false);
    Show(layout(1), false);
    SFXManager::Play(Configs::SOUND_INDEX::COIN);
    if (Text* t = _textRewardValue.Get()) t->SetText("+" + std::to_string(value));
    rewards::FlyCoins(_iconDiamon.Get(), transform());
    Tweens::DelayedCall(
        this, CLOSE_DELAY,
        [this] {
            if (GameManager* gm = GameManager::Instance()) gm->PauseGame(false);
            AfterClose();
            OnHide([] {});
        },
        true);
}

void RewardView::AfterClose() {
    GameManager* gm = GameManager::Instance();
    if (gm) gm->IsShowMrec = true;
    UIManager* ui = UIManager::Instance();
    if (gm && gm->IsHome && !gm->IsShowDollHouse) {
        // A pending delayed show from the doll house's return must not follow this one.
        if (CameraController* cc = CameraController::Instance()) cc->DisableMrec();
        if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(true);
        if (ui) {
            ui->SetActiveBtnBuildHome(true);
            ui->EnableDailyReward(true);
        }
    }
    if (ui) ui->EnableSetting(true);
}

void RewardView::OnClickHide(bool) {
    // Once a payment has started, closing belongs to the delayed call; a hide here as well would
    // run AfterClose twice.
    if (!IsAllowClick || _paying) return;
    Popup::OnClickHide(false);
    Show(_btnClose.Get(), false);
    AfterClose();
}

void RewardView::RegisterType() {
    TypeBuilder<RewardView>("RewardView")
        .Base<Popup>()
        .Field("_iconDiamon", &RewardView::_iconDiamon)
        .Field("_layoutBtn", &RewardView::_layoutBtn)
        .Field("_textRewardValue", &RewardView::_textRewardValue)
        .Field("_textTitle", &RewardView::_textTitle)
        .Field("_btnFree", &RewardView::_btnFree)
        .Field("_btnClaim", &RewardView::_btnClaim)
        .Field("_btnClaimTwice", &RewardView::_btnClaimTwice)
        .Field("FREE_REWARD_VALUE", &RewardView::FREE_REWARD_VALUE)
        .Field("BATTLE_REWARD_VALUE", &RewardView::BATTLE_REWARD_VALUE);
}

}  // namespace pd::game
