/*
 * Takes one app-open ad from start-up to its end over the boot loading screen. Awake settles the
 * unit ids, the foreground flag and the first-open flag; InitAOA then starts the ad network, whose
 * callback loads the app-open ad and the medium rectangle. A loaded ad is shown at once if the app
 * is in front, while a failed load or a show refused by the data flags calls DoneLoading so that
 * boot can go on. Ad events come later, so the load and open handlers hold a Ref and check that
 * the component still exists.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdImpression.h"
#include "game/ads/MrecAdController.h"
#include "game/ads/Utility.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/SDKContext.h"
#include "platform/AdNetworkService.h"
#include "platform/PlatformServices.h"

namespace pd::game {

using NimbrelSDK::Hooks;
using NimbrelSDK::MediationManager;
using NimbrelSDK::NB_Data;

void AppOpenAdManager::Awake() {
    auto* p = platform::PlatformServices::Of(world());
    if (p) {
        // The handlers in this class change component state and call game hooks, so ad events are
        // asked for on the main thread.
        p->adNetwork().SetEventsOnMainThread(true);
        p->onForegroundChanged.Connect(this, [this](bool foreground) {
            _isForeground = foreground;
            Log::Info(std::string(" AOA: App State changed to : ") + (foreground ? "Foreground" : "Background"));
        });
        // The signal above reports changes, so the starting state has to be read once here.
        _isForeground = p->HasFocus();
    }
    world().DontDestroyOnLoad(gameObject());
    if (auto* ctx = NimbrelSDK::SDKContext::Of(world())) {
        // An id already set on the component wins; the shared settings fill in an empty one.
        if (AndroidUnitID.empty()) AndroidUnitID = ctx->settings().AppOpenAndroidUnitID;
        if (IOSUnitID.empty()) IOSUnitID = ctx->settings().AppOpenIOSUnitID;
    }
    if (p) {
        SettingsStore& store = p->settings();
        // Has to be read before the write below: a missing key gives 0, so the first run gets
        // true, and the stored 1 gives false from then on.
        _isFirstOpen = store.GetInt(kFirstOpenKey, 0) != 1;
        store.SetInt(kFirstOpenKey, 1);
    }
    Log::Info(std::string("===> AOA Is First Open ") + (_isFirstOpen ? "True" : "False"));
}

std::chrono::system_clock::time_point AppOpenAdManager::Now() const {
    auto* p = platform::PlatformServices::Of(world());
    return p ? p->Now() : std::chrono::system_clock::now();
}

void AppOpenAdManager::InitAOA() {
    _isAndroid = true;  // the desktop build picks the Android unit
    Log::Info(" AOA: Initializing");
    auto* p = platform::PlatformServices::Of(world());
    if (!p) return;
    Ref<AppOpenAdManager> self(this);
    p->adNetwork().Initialize([self] {
        auto* s = self.Get();
        if (!s) return;
        Log::Info(" AOA: Ad network initialized");
        s->LoadAppOpenAd();
        if (auto* mrec = s->_mrecAdController.Get()) mrec->LoadAdMrec();
    });
}

// Gives up the ad held so far before asking for another, so the manager owns at most one. The
// outcome arrives in the callback.
void AppOpenAdManager::LoadAppOpenAd() {
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    std::string unit = _isAndroid ? AndroidUnitID : IOSUnitID;
    if (unit.empty()) unit = _testUnitId;
    auto* p = platform::PlatformServices::Of(world());
    if (!p) return;
    Ref<AppOpenAdManager> self(this);
    p->adNetwork().LoadAppOpenAd(
        unit, [self](std::shared_ptr<platform::AppOpenAd> ad, std::optional<platform::AdError> error) {
            auto* s = self.Get();
            if (!s) return;
            if (error || !ad) {
                Log::Info("app open ad failed to load an ad with error : " +
                          (error ? error->ToString() : std::string("no ad")));
                Hooks(s->world()).DoneLoading();
                return;
            }
            Log::Info("!===> AOA: App open ad loaded with response : " + ad->GetResponseInfo().ToString());
            // With a lifetime of 4 hours, an ad loaded at 10:00 is valid until just before 14:00.
            s->_expireTime = s->Now() + kAdLifetime;
            s->_appOpenAd = ad;
            s->RegisterEventHandlers(*ad);
            // _isDisplayed turns true when an ad opens and is not cleared again, so this automatic
            // show stops once one has been displayed.
            if (s->_isForeground && !s->_isDisplayed && s->IsAdAvailable()) s->ShowAppOpenAd();
        });
}

bool AppOpenAdManager::IsAdAvailable() const {
    return _appOpenAd && _appOpenAd->CanShowAd() && Now() < _expireTime;
}
bool AppOpenAdManager::IsAdTimeValid() const {
    return Now() < _expireTime;
}

// A first open needs both flags to be true; later opens need just show_open_ads.
bool AppOpenAdManager::CheckCanShow() {
    bool can = true;
    if (!NB_Data::GetBoolData("show_open_ads")) can = false;
    else if (_isFirstOpen && !NB_Data::GetBoolData("show_open_ads_first_open")) can = false;
    Log::Info(can ? " AOA Checking show condition true" : " AOA Checking show condition false");
    return can;
}

// Shows the ad while the game is still loading; once loading is done the show is dropped.
// _expireTime starts at the clock's epoch, so a call before any successful load reaches the last
// branch and starts a load.
void AppOpenAdManager::ShowAppOpenAd() {
    if (!CheckCanShow()) {
        Hooks(world()).DoneLoading();
        return;
    }
    if (IsAdAvailable() && IsAdTimeValid()) {
        Log::Info(" AOA: Showing app open ad.");
        if (Hooks(world()).IsLoading()) _appOpenAd->Show();
        else Log::Info(" AOA: Loading done, cancel AOA");
    } else if (IsAdTimeValid()) {
        Log::Info("!===> AOA: App open ad is not ready yet.");
    } else {
        LoadAppOpenAd();
    }
}

void AppOpenAdManager::RegisterEventHandlers(platform::AppOpenAd& ad) {
    ad.onAdPaid.Connect(this, [this](const platform::AdValue& v) { OnAdPaid(v); });
    ad.onAdImpressionRecorded.Connect([] { Log::Info(" AOA: App open ad recorded an impression."); });
    ad.onAdClicked.Connect([] { Log::Info(" AOA: App open ad was clicked."); });
    ad.onAdFullScreenContentOpened.Connect([self = Ref<AppOpenAdManager>(this)] {
        MediationManager::SetSkipResumeAds(true);
        MediationManager::ToggleIsShowingAds(true);
        Log::Info(" AOA: App open ad full screen content opened.");
        if (auto* s = self.Get()) s->_isDisplayed = true;
    });
    ad.onAdFullScreenContentClosed.Connect([w = &world()] {
        MediationManager::SetSkipResumeAds(true);
        Log::Info(" AOA: App open ad full screen content closed.");
        MediationManager::ToggleIsShowingAds(false);
        Hooks(*w).DoneLoading();
    });
    // An ad that cannot open is replaced by a fresh load, whose callback tries to show the new ad
    // or, on failure, ends the loading.
    ad.onAdFullScreenContentFailed.Connect([self = Ref<AppOpenAdManager>(this)](const platform::AdError& e) {
        Log::Info("!===> AOA: App open ad failed to open full screen content with error : " + e.ToString());
        if (auto* s = self.Get()) s->LoadAppOpenAd();
    });
}

void AppOpenAdManager::OnAdPaid(const platform::AdValue& value) {
    try {
        // The conditional yields a temporary, and binding it to a const reference keeps it alive
        // to the end of the block.
        const platform::ResponseInfo& info = _appOpenAd ? _appOpenAd->GetResponseInfo() : platform::ResponseInfo{};
        double v = AdImpression::Log(this, value, info, "Open Ads");
        Log::Info(" AOA: Log adRevenue - adSourceName " + info.loadedAdapter.adSourceName + " - value " +
                  Utility::DecimalString(v) + " - currencyCode " + value.currencyCode);
        Log::Info("!===> AOA: App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    } catch (const std::exception&) {
        Log::Warning("!===> AOA: Error while log impression");
    }
}

// A hide request passes straight through, while a show request also needs the home screen, the
// medium-rectangle flag and no doll house.
void AppOpenAdManager::ShowMrec(bool isShow) {
    auto* mrec = _mrecAdController.Get();
    if (!mrec) return;
    NimbrelSDK::IGameHooks& h = Hooks(world());
    mrec->ShowMrec(isShow && h.IsHome() && h.IsShowMrec() && !h.IsShowDollHouse());
}

}  // namespace pd::game
