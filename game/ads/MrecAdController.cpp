/*
 * Owns one banner view and decides when it is visible. LoadAdMrec throws the old view away, builds
 * a new one with its handlers and loads it hidden; ShowMrec and Hold then change two separate
 * flags, and Apply turns them into one Show or Hide. A failed load goes through ReloadAdsMrec,
 * which waits and calls LoadAdMrec again.
 */
#include "game/ads/MrecAdController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/ads/AdImpression.h"
#include "game/ads/Utility.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/SDKContext.h"
#include "platform/AdNetworkService.h"
#include "platform/PlatformServices.h"

namespace pd::game {

void MrecAdController::Awake() {
    world().DontDestroyOnLoad(gameObject());
    if (AdsId.empty())
        if (auto* ctx = NimbrelSDK::SDKContext::Of(world())) AdsId = ctx->settings().MrecAdsId;
}

bool MrecAdController::isReloading() const {
    return IsRoutineRunning(_reload);
}

// CreateBannerView does nothing while a view exists, so the old one must be destroyed and reset
// first. After a reload the ad stays hidden until ShowMrec(true) is called again.
void MrecAdController::LoadAdMrec() {
    Log::Info("Loading medium rectangle ad.");
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
        isShowedMrec = false;  // the fresh view starts hidden
    }
    CreateBannerView();
    // Without platform services no view was made, and there is nothing to load.
    if (!_bannerView) return;
    _bannerView->LoadAd();
    _bannerView->Hide();
}

void MrecAdController::CreateBannerView() {
    if (_bannerView) return;
    auto* p = platform::PlatformServices::Of(world());
    if (!p) return;
    Log::Info("Creating banner view");
    _bannerView = p->adNetwork().CreateBannerView(AdsId, platform::AdSize::MediumRectangle(), _placeX, _placeY);
    // The handlers are stored in the view itself, so they capture a raw pointer; a captured
    // shared_ptr would keep the view alive through its own handlers.
    platform::BannerView* view = _bannerView.get();
    view->onBannerAdLoaded.Connect(
        this, [view] { Log::Info("Banner view loaded an ad with response : " + view->GetResponseInfo().ToString()); });
    view->onBannerAdLoadFailed.Connect([self = Ref<MrecAdController>(this)](const platform::AdError& e) {
        Log::Error("Banner view failed to load an ad with error : " + e.ToString());
        if (auto* s = self.Get()) s->ReloadAdsMrec();
    });
    view->onAdPaid.Connect(this, [this, view](const platform::AdValue& v) {
        // Logging the revenue may throw, and the exception must not travel out into the ad
        // network's callback.
        try {
            double value = AdImpression::Log(this, v, view->GetResponseInfo(), "Admob Mrec");
            Log::Info("Mrec paid value type double, value " + Utility::DecimalString(value));
            Log::Info("Mrec adRevenue - adSourceName " + view->GetResponseInfo().loadedAdapter.adSourceName +
                      " - value " + Utility::DecimalString(value) + " - currencyCode " + v.currencyCode);
            Log::Info("Banner view paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
        } catch (const std::exception& ex) {
            Log::Warning(std::string("Banner view: error while logging the impression: ") + ex.what());
        }
    });
    view->onAdClicked.Connect([] {
        NimbrelSDK::MediationManager::SetSkipResumeAds(true);
        Log::Info("Banner view was clicked.");
    });
    view->onAdImpressionRecorded.Connect([] { Log::Info("Banner view recorded an impression."); });
    view->onAdFullScreenContentOpened.Connect([] { Log::Info("Banner view full screen content opened."); });
    view->onAdFullScreenContentClosed.Connect([] { Log::Info("Banner view full screen content closed."); });
}

// A request made before a view exists is dropped and not remembered. With a view, a show also
// needs the enable_mrec_admob flag.
void MrecAdController::ShowMrec(bool isShow) {
    Log::Info(std::string("Show Mrec: ") + (isShow ? "True" : "False"));
    if (!_bannerView) return;
    isShowedMrec = isShow && NimbrelSDK::NB_Data::GetBoolData("enable_mrec_admob");
    Apply();
}

// The place is stored even without a view, because CreateBannerView reads it for the next one.
void MrecAdController::SetPlace(int xDp, int yDp) {
    _placeX = xDp;
    _placeY = yDp;
    if (_bannerView) _bannerView->SetPosition(xDp, yDp);
}

void MrecAdController::Hold(bool held) {
    if (_held == held) return;
    _held = held;
    Apply();
}

// Visible means wanted and not held: with isShowedMrec true, Hold(true) hides the view and
// Hold(false) brings it back.
void MrecAdController::Apply() {
    if (!_bannerView) return;
    if (isShowedMrec && !_held) _bannerView->Show();
    else _bannerView->Hide();
}

// Replaces a retry that is already waiting, so failures do not pile up timers. On an inactive
// object no new retry is started.
void MrecAdController::ReloadAdsMrec() {
    if (_reload) StopRoutine(_reload);
    _reload = {};
    if (gameObject()->activeInHierarchy()) _reload = StartRoutine(this, ReloadAfterDelay());
}

Routine MrecAdController::ReloadAfterDelay() {
    co_await Wait(_timeReload);
    LoadAdMrec();
}

Routine MrecAdController::GetTestDeviceId() {
    co_await NextFrame();
    auto* p = platform::PlatformServices::Of(world());
    if (!p) co_return;
    testDeviceId_ = Utility::TestDeviceId(p->SecureSetting("android_id"));
    Log::Info("Test device id: " + testDeviceId_);
}

}  // namespace pd::game
