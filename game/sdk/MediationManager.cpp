/*
 * Routes the game's ad requests to the three format components on its own object and reports what
 * the ads do. Awake finds the formats and settings, Start connects the signals, and
 * InitializeMediation runs once consent allows ads, starting the service before the formats. The
 * static entry points go through Instance(), so they must cope with no live manager. The formats
 * raise and lower the class-wide ad-on-screen flag through ToggleIsShowingAds, and focus handling
 * reads it. Impressions go to attribution at once, but wait in a list for analytics until cloud
 * services are ready.
 */
#include "game/sdk/MediationManager.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/store/SettingsStore.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/Banner.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/SDKContext.h"
#include "game/sdk/SDKManager.h"
#include "platform/AttributionService.h"
#include "platform/ConsentService.h"
#include "platform/MediationService.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

using pd::platform::PlatformServices;

// Statics outlive a world, so Install calls this before it builds the new managers. ResetForNewRun
// also clears the cached instance and the quit mark; with the mark left set, Instance() could
// refuse the new manager.
void MediationManager::ResetStatics() {
    isShowingAds_ = false;
    isInitialize_ = false;
    isSkipResumeAds_ = false;
    onAdsStateChange = nullptr;
    ResetForNewRun();
}

Interstitials* MediationManager::interstitials() const {
    return _interAd.Get();
}
Rewarded* MediationManager::rewarded() const {
    return _rewardAd.Get();
}
Banner* MediationManager::banner() const {
    return _bannerAd.Get();
}

// The formats must already be on this object, which is why Install adds them before this
// component.
void MediationManager::Awake() {
    _interAd = GetComponent<Interstitials>();
    _rewardAd = GetComponent<Rewarded>();
    _bannerAd = GetComponent<Banner>();
    world().DontDestroyOnLoad(gameObject());
    if (auto* ctx = SDKContext::Of(world())) {
        // A key set before Awake wins over the settings; the banner position is taken from the
        // settings regardless.
        if (APP_KEY.empty()) APP_KEY = ctx->settings().MediationAppKey;
        _bannerPosition = ctx->settings().BannerPosition;
    }
    if (auto* b = _bannerAd.Get()) b->_bannerPosition = _bannerPosition;
}

void MediationManager::Start() {
    // Keeps the first pass through ResumeInterstitial from showing an ad, so gaining focus around
    // launch does not count as coming back.
    isSkipResumeAds_ = true;
    PlatformServices* p = PlatformServices::Of(world());
    if (!p) {
        NB_Utils::Log("Mediation not started: no platform services", LogType::Error);
        return;
    }
    // The class-wide ready signal outlives this world: that handler ends in OnDestroy too.
    readySub_ = CloudServicesManager::OnReady().Connect(this, [this] { OnServicesReady(); });
    p->mediation().onImpression.Connect(this, [this](const pd::platform::ImpressionData& d) { OnImpression(d); });
    p->mediation().onInitCompleted.Connect(this, [] { NB_Utils::Log("Init Mediation Completed"); });
    p->onFocusChanged.Connect(this, [this](bool focus) { OnApplicationFocus(focus); });
    // Ads start only once consent allows them: on a first launch the consent step starts
    // the mediation when the player has answered.
    if (p->consent().CanRequestAds()) InitializeMediation();
    else NB_Utils::Log("Mediation waits for the consent step");
}

void MediationManager::OnDestroy() {
    readySub_.Disconnect();
    // The base call drops the cached instance and marks this world as quit, so Instance(world)
    // does not build a new manager during shutdown.
    NB_Singleton<MediationManager>::OnDestroy();
}

// Consent and metadata are set before Init so that they are in place when the service starts. The
// formats come last because Interstitials::Init requests a load straight away. A repeated call
// does not double the interstitial or rewarded handlers, since those formats guard their own
// subscriptions.
void MediationManager::InitializeMediation() {
    PlatformServices* p = PlatformServices::Of(world());
    if (!p) return;
    auto& m = p->mediation();
    NB_Utils::Log("Initialize Mediation");
    m.ValidateIntegration();
    // Consent to personalisation as the player gave it: after a decline (or without an
    // answer) the ads served are non-personalised.
    m.SetConsent(p->consent().CanShowPersonalizedAds());
    m.SetMetaData("do_not_sell", "false");
    m.SetMetaData("is_child_directed", "false");
    NB_Utils::Log("Mediation plug-in version " + m.PluginVersion());
    m.Init(APP_KEY);
    m.ShouldTrackNetworkState(true);
    if (auto* i = _interAd.Get()) i->Init();
    if (auto* r = _rewardAd.Get()) r->Init();
    if (auto* b = _bannerAd.Get()) b->Init();
}

void MediationManager::InitAdsFormat() {
    if (NB_Data::MediationEnableAd()) isInitialize_ = true;
}

void MediationManager::ShowInterstitials(bool isResume, std::function<void(bool)> callBack, bool isSplash) {
    auto* self = Instance();
    if (!self) return;
    if (auto* i = self->_interAd.Get()) i->ShowInterstitial(isResume, std::move(callBack), isSplash);
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) {
    // Without an instance there is no world to take hooks from, so no toast can be shown and the
    // callback alone learns of the failure.
    if (auto* self = Instance()) ShowRewarded(self->world(), std::move(callBack));
    else if (callBack) callBack(false);
}

void MediationManager::ShowRewarded(const pd::World& world, std::function<void(bool)> callBack) {
    auto* self = Instance();
    Rewarded* r = self ? self->_rewardAd.Get() : nullptr;
    if (!r) {
        // No ad can come: say so rather than letting the tap do nothing.
        Hooks(world).ShowToast(kNoAdsText);
        if (callBack) callBack(false);
        return;
    }
    r->ShowRewarded(std::move(callBack));
}

void MediationManager::ShowBanner(bool isEnable) {
    auto* self = Instance();
    if (!self) return;
    if (auto* b = self->_bannerAd.Get()) b->ShowBanner(isEnable);
}

pd::platform::PixelRect MediationManager::SafeArea(int screenWidth, int screenHeight) {
    auto* self = Instance();
    PlatformServices* p = self ? PlatformServices::Of(self->world()) : nullptr;
    if (!p) return {0, 0, screenWidth, screenHeight};
    return p->mediation().SafeArea(screenWidth, screenHeight);
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    // Repeated values stop here, so the hook and the listener hear changes only. The flag is
    // stored before they are called, so either may read IsShowingAds() and get the new state.
    if (isShowingAds_ == isShowing) return;
    isShowingAds_ = isShowing;
    if (auto* self = Instance()) Hooks(self->world()).OnFullScreenAd(isShowing);
    if (onAdsStateChange) onAdsStateChange(isShowing);
}

void MediationManager::OnApplicationFocus(bool hasFocus) {
    if (auto* p = PlatformServices::Of(world())) p->mediation().OnApplicationPause(!hasFocus);
    // Focus that returns while an ad is on screen is not treated as the player coming back to the
    // app, so it starts no resume ad.
    if (hasFocus && !isShowingAds_ && gameObject()->activeInHierarchy()) pd::StartRoutine(this, ResumeInterstitial());
}

pd::Routine MediationManager::ResumeInterstitial() {
    co_await pd::Wait(0.5f);
    int level = 1;
    if (auto* p = PlatformServices::Of(world())) level = p->settings().GetInt("CurrentLevel", 1);
    // A missing level reads as 1, so resume ads begin at level 2. Passing isResume as true skips
    // the interval test, and isSplash as false shows the ad without the splash.
    if (!isSkipResumeAds_ && level > 1 && NB_Data::GetBoolData("resume_ads")) ShowInterstitials(true, nullptr, false);
    // Cleared on every pass, whether or not an ad was shown, so a skip request covers one return
    // to the app only.
    isSkipResumeAds_ = false;
}

void MediationManager::OnImpression(const pd::platform::ImpressionData& d) {
    pd::Json params = pd::Json::object();
    params["ad_platform"] = pd::platform::kMediationName;
    params["ad_source"] = d.adNetwork;
    params["ad_unit_name"] = d.instanceName;
    params["ad_format"] = d.adUnit;
    params["currency"] = "USD";
    params["value"] = d.revenue;
    // Analytics may start later than the first ad. Until then the finished event is stored, and
    // OnServicesReady sends the stored ones in arrival order. Attribution below does not wait.
    if (CloudServicesManager::IsReady()) CloudServicesManager::LogEvent("ad_impression", params);
    else _listTempImpressionData.push_back(params);
    SDKManager::LogAdRevenue(d.adNetwork, pd::platform::MediationNetwork::LocalMediation, d.revenue, "USD",
                             {{"ad_unit", d.instanceId}});
}

void MediationManager::OnServicesReady() {
    for (const auto& params : _listTempImpressionData) CloudServicesManager::LogEvent("ad_impression", params);
    // Emptied after sending, so another ready signal does not log the same impressions twice.
    _listTempImpressionData.clear();
}

}  // namespace NimbrelSDK
