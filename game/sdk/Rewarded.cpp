#include "game/sdk/Rewarded.h"

#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKManager.h"
#include "platform/MediationService.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

using pd::platform::PlatformServices;

void Rewarded::Init() {
    auto* m = PlatformServices::MediationOf(world());
    if (m && subscriptions_.empty()) {
        pd::Ref<Rewarded> self(this);
        subscriptions_ = {
            m->onRewardedOpened.Add([] { SDKManager::PushAttributionEvent("af_rewarded_ad_displayed"); }),
            m->onRewardedClosed.Add([self] {
                if (auto* s = self.Get()) s->InvokeCallBack(false);
                MediationManager::ToggleIsShowingAds(false);
            }),
            m->onRewardedAvailable.Add([] { SDKManager::PushAttributionEvent("af_rewarded_api_called"); }),
            m->onRewardedUnavailable.Add([] { NB_Utils::Log("Rewarded video unavailable"); }),
            m->onRewardedShowFailed.Add([self](const pd::platform::AdError& e) {
                NB_Utils::Log("Rewarded video failed to show: " + e.message, LogType::Warning);
                if (auto* s = self.Get()) s->InvokeCallBack(false);
                MediationManager::ToggleIsShowingAds(false);
            }),
            m->onRewardedRewarded.Add([self] {
                NB_Utils::Log("On Reward Received");
                if (auto* s = self.Get()) s->InvokeCallBack(true);
            }),
            m->onRewardedClicked.Add([] { NB_Utils::Log("Rewarded video clicked"); }),
        };
    }
    NB_Utils::Log("Initialize RewardedAds");
    _isInit = true;
}

void Rewarded::OnDestroy() {
    if (auto* m = PlatformServices::MediationOf(world()); m && subscriptions_.size() == 7) {
        m->onRewardedOpened.Remove(subscriptions_[0]);
        m->onRewardedClosed.Remove(subscriptions_[1]);
        m->onRewardedAvailable.Remove(subscriptions_[2]);
        m->onRewardedUnavailable.Remove(subscriptions_[3]);
        m->onRewardedShowFailed.Remove(subscriptions_[4]);
        m->onRewardedRewarded.Remove(subscriptions_[5]);
        m->onRewardedClicked.Remove(subscriptions_[6]);
    }
    subscriptions_.clear();
}

void Rewarded::ShowRewarded(CallBack callBack) {
    if (!_isInit) {
        // Mediation never started (offline consent, a failed start): no ad can come.
        NB_Utils::Log("Rewarded Ad not initialised");
        Hooks(world()).ShowToast(MediationManager::kNoAdsText);
        if (callBack) callBack(false);
        return;
    }
    _callBack = std::move(callBack);
    SDKManager::PushAttributionEvent("af_rewarded_ad_eligible");
    auto* m = PlatformServices::MediationOf(world());
    if (m && m->IsRewardedVideoAvailable()) {
        MediationManager::ToggleIsShowingAds(true);
        m->ShowRewardedVideo();
        return;
    }
    NB_Utils::Log("Rewarded Ad not ready");
    Hooks(world()).ShowToast(MediationManager::kNoAdsText);
    InvokeCallBack(false);
}

void Rewarded::InvokeCallBack(bool success) {
    if (!_callBack) return;
    CallBack cb = _callBack;
    if (success) _callBack = nullptr;
    cb(success);
}

}  // namespace NimbrelSDK
