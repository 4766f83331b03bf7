/*
 * Paces, shows and reloads interstitial ads for MediationManager. Init connects to the mediation's
 * signals and asks for the first load; until then the pacing clock stands still and show requests
 * are ignored. ShowInterstitial keeps one callback and reaches ShowNow either directly or through
 * the splash hook. The outcome comes back as a signal: OnClosed and OnShowFailed both answer the
 * callback, lower the shared ad-on-screen flag and take down a splash raised here.
 */
#include "game/sdk/Interstitials.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKManager.h"
#include "platform/MediationService.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

using pd::platform::PlatformServices;

// Without a mediation service _subscribed stays false, so a later Init can still connect.
void Interstitials::Subscribe() {
    auto* m = PlatformServices::MediationOf(world());
    if (!m || _subscribed) return;  // once, however often the mediation starts
    _subscribed = true;
    // The handlers end with this component.
    auto bind = [this](auto member) { return [this, member](auto&&... args) { (this->*member)(args...); }; };
    m->onInterstitialReady.Connect(this, bind(&Interstitials::OnReady));
    m->onInterstitialLoadFailed.Connect(this, bind(&Interstitials::OnLoadFailed));
    m->onInterstitialOpened.Connect(this, bind(&Interstitials::OnOpened));
    m->onInterstitialClicked.Connect(this, [] { NB_Utils::Log("Interstitial clicked"); });
    m->onInterstitialShowSucceeded.Connect(this, [] { NB_Utils::Log("Interstitial show succeeded"); });
    m->onInterstitialShowFailed.Connect(this, bind(&Interstitials::OnShowFailed));
    m->onInterstitialClosed.Connect(this, bind(&Interstitials::OnClosed));
}

void Interstitials::Init() {
    Subscribe();
    NB_Utils::Log("Initialize InterstitialAds");
    _isInit = true;
    _isSkipFirstTime = true;
    LoadInterstitial();
}

void Interstitials::LoadInterstitial() {
    if (auto* m = PlatformServices::MediationOf(world())) m->LoadInterstitial();
}

void Interstitials::Update() {
    if (_isInit) _timeInter += world().time().deltaTime;
}

void Interstitials::ShowInterstitial(bool isResume, CallBack callBack, bool isSplash) {
    if (!_isInit) return;
    // With an interval of 30, a request at 29.9 seconds is refused and one at 30 passes. The clock
    // starts at zero, so the first ordinary request waits too; a resume request skips this test.
    if (_timeInter < static_cast<float>(NB_Data::GetIntData("ads_interval")) && !isResume) return;

    SDKManager::PushAttributionEvent("af_inters_ad_eligible");
    _callBack = std::move(callBack);
    NB_Utils::Log(std::string("Request Show Inter ads, isResume: ") + (isResume ? "True" : "False") + ", isSplash " +
                  (isSplash ? "True" : "False"));

    auto* m = PlatformServices::MediationOf(world());
    // Readiness is tested before the splash branch, so the splash is not raised when there is no
    // ad to put behind it.
    if (!m || !m->IsInterstitialReady()) {
        CallAndForget(false);
        NB_Utils::Log("Interstitial Ad not ready");
        return;
    }
    if (isResume || !isSplash || Hooks(world()).IsShowSplash()) {
        ShowNow();
        return;
    }
    if (!NB_Data::GetBoolData("enable_flip_ad")) return;
    if (_isSkipFirstTime) {
        _isSkipFirstTime = false;  // the first splash request after start shows nothing
        return;
    }
    // Records that the splash was raised here. When it was already up, the branch above leaves
    // this false, and HideSplashIfShown then leaves that splash to its owner.
    _isShowSplash = true;
    pd::Ref<Interstitials> self(this);
    Hooks(world()).ShowSplash(true, [self] {
        if (auto* s = self.Get()) s->ShowNow();
    });
}

void Interstitials::ShowNow() {
    MediationManager::ToggleIsShowingAds(true);
    if (auto* m = PlatformServices::MediationOf(world())) m->ShowInterstitial();
}

// The member is emptied before the call, so a callback that requests another interstitial can
// register a new one without it being wiped afterwards.
void Interstitials::CallAndForget(bool result) {
    CallBack cb = std::move(_callBack);
    _callBack = nullptr;
    if (cb) cb(result);
}

void Interstitials::HideSplashIfShown() {
    if (!_isShowSplash) return;
    Hooks(world()).ShowSplash(false, nullptr);
    _isShowSplash = false;
}

void Interstitials::OnReady() {
    _retryAttempt = 0;
    SDKManager::PushAttributionEvent("af_inters_api_called");
}

void Interstitials::OnLoadFailed(const pd::platform::AdError& error) {
    _retryAttempt += 1;
    // The first failure waits 2 seconds, the second 4, and from the sixth on the delay stays at
    // 64. OnReady and OnClosed reset the count, so the next failure starts again at 2.
    float delay = std::pow(2.0f, static_cast<float>(std::min(6, _retryAttempt)));
    NB_Utils::Log("Interstitial failed to load: " + error.message + "; retry in " +
                  std::to_string(static_cast<int>(delay)) + " s");
    if (gameObject() && gameObject()->activeInHierarchy()) pd::StartRoutine(this, RetryLoad(delay));
}

pd::Routine Interstitials::RetryLoad(float delay) {
    co_await pd::Wait(delay);
    LoadInterstitial();
}

void Interstitials::OnOpened() {
    SDKManager::PushAttributionEvent("af_inters_displayed");
    // A damaged count at the top stays there instead of wrapping below zero.
    const int shown = std::max(0, NB_Data::InterDisplayedTimes());
    const int count = shown == std::numeric_limits<int>::max() ? shown : shown + 1;
    NB_Data::SetInterDisplayedTimes(count);
    NB_Utils::Log("ads inters displayed count " + std::to_string(count));
    // A stored 19 becomes 20 and still sends its numbered event; a stored 20 becomes 21 and is
    // only counted.
    if (count <= 20) SDKManager::PushAttributionEvent("af_inters_displayed_" + std::to_string(count) + "_times");
}

// The callback runs before the flag drops, so it still sees IsShowingAds() as true and the splash
// still up. The clock restarts here, which makes the interval run from the close of an ad, not
// from its opening.
void Interstitials::OnClosed() {
    _retryAttempt = 0;
    LoadInterstitial();
    CallAndForget(true);
    _timeInter = 0;
    MediationManager::ToggleIsShowingAds(false);
    HideSplashIfShown();
}

// Leaves _timeInter alone, so an ad that failed to show does not make the player's next request
// wait a fresh interval.
void Interstitials::OnShowFailed(const pd::platform::AdError& error) {
    NB_Utils::Log("Interstitial failed to show: " + error.message, LogType::Warning);
    CallAndForget(false);
    MediationManager::ToggleIsShowingAds(false);
    HideSplashIfShown();
}

}  // namespace NimbrelSDK
