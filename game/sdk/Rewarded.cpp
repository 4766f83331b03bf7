/*
 * Shows rewarded videos and tells the caller whether the reward was earned. Init connects the
 * mediation's signals, and ShowRewarded stores the callback and starts the video. Results then
 * arrive through the signals, with InvokeCallBack as the one place that decides whether the
 * callback is kept. The close and reward signals may come in either order.
 */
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
    // Once, however often it is initialised; the handlers end with it.
    if (m && !_subscribed) {
        _subscribed = true;
        m->onRewardedOpened.Connect(this, [] { SDKManager::PushAttributionEvent("af_rewarded_ad_displayed"); });
        // If the reward came first, the callback is already gone and this false reaches nobody. If
        // the close comes first, the caller hears false now and may still hear true later.
        m->onRewardedClosed.Connect(this, [this] {
            InvokeCallBack(false);
            MediationManager::ToggleIsShowingAds(false);
        });
        m->onRewardedAvailable.Connect(this, [] { SDKManager::PushAttributionEvent("af_rewarded_api_called"); });
        m->onRewardedUnavailable.Connect(this, [] { NB_Utils::Log("Rewarded video unavailable"); });
        m->onRewardedShowFailed.Connect(this, [this](const pd::platform::AdError& e) {
            NB_Utils::Log("Rewarded video failed to show: " + e.message, LogType::Warning);
            InvokeCallBack(false);
            MediationManager::ToggleIsShowingAds(false);
        });
        m->onRewardedRewarded.Connect(this, [this] {
            NB_Utils::Log("On Reward Received");
            InvokeCallBack(true);
        });
        m->onRewardedClicked.Connect(this, [] { NB_Utils::Log("Rewarded video clicked"); });
    }
    NB_Utils::Log("Initialize RewardedAds");
    // Set even without a mediation service; ShowRewarded then ends in its not-ready path.
    _isInit = true;
}

void Rewarded::ShowRewarded(CallBack callBack) {
    if (!_isInit) {
        // Mediation never started (offline consent, a failed start): no ad can come.
        NB_Utils::Log("Rewarded Ad not initialised");
        Hooks(world()).ShowToast(MediationManager::kNoAdsText);
        if (callBack) callBack(false);
        return;
    }
    // Replaces a callback still kept from an earlier false result, so a late reward goes to the
    // newest request.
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

// Callers must accept false followed by true for one request. The call goes through a local copy,
// and on success the member is cleared first, so a callback may start another video and its new
// registration survives.
void Rewarded::InvokeCallBack(bool success) {
    if (!_callBack) return;
    CallBack cb = _callBack;
    if (success) _callBack = nullptr;
    cb(success);
}

}  // namespace NimbrelSDK
