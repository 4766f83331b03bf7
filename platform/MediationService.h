#pragma once
// The local ad-mediation service: interstitials, rewarded videos and an adaptive banner,
// filled by a test network. Answers come a short delay after each request, on the main
// thread, as --ads says. Each display reports an impression with its revenue.
#include <string>

#include "engine/core/Signal.h"
#include "platform/AdTypes.h"
#include "platform/Scheduler.h"

namespace pd::platform {

class PlatformServices;

struct ImpressionData {
    std::string adNetwork;     // the network that filled
    std::string instanceName;  // the network's instance
    std::string instanceId;
    std::string adUnit;  // "interstitial", "rewarded_video", "banner"
    double revenue = 0;  // USD
};

class MediationService {
public:
    static constexpr double kInitDelay = 0.5;
    static constexpr double kLoadDelay = 1.0;
    static constexpr double kRewardedRetry = 10.0;
    static constexpr double kInterstitialRevenue = 0.0125;
    static constexpr double kRewardedRevenue = 0.021;
    static constexpr double kBannerRevenue = 0.0009;

    explicit MediationService(PlatformServices& services);
    ~MediationService();

    // ---- set-up
    void ValidateIntegration();
    void SetConsent(bool consent);
    void SetMetaData(const std::string& key, const std::string& value);
    std::string PluginVersion() const { return "1.0.0-local"; }
    // An empty key is refused (logged); nothing is served then.
    void Init(const std::string& appKey);
    bool IsInitialized() const { return initDone_; }
    void ShouldTrackNetworkState(bool track);
    void OnApplicationPause(bool paused);
    bool Paused() const { return paused_; }
    bool Consent() const { return consent_; }

    Signal<> onInitCompleted;
    Signal<const ImpressionData&> onImpression;

    // ---- interstitial
    void LoadInterstitial();
    bool IsInterstitialReady() const { return inter_ == Slot::Ready; }
    void ShowInterstitial();
    Signal<> onInterstitialReady;
    Signal<const AdError&> onInterstitialLoadFailed;
    Signal<> onInterstitialOpened;
    Signal<> onInterstitialClicked;
    Signal<> onInterstitialShowSucceeded;
    Signal<const AdError&> onInterstitialShowFailed;
    Signal<> onInterstitialClosed;

    // ---- rewarded video (loads by itself once initialised, and again after each show)
    bool IsRewardedVideoAvailable() const { return rewarded_ == Slot::Ready; }
    void ShowRewardedVideo();
    Signal<> onRewardedOpened;
    Signal<> onRewardedClosed;
    Signal<> onRewardedAvailable;
    Signal<> onRewardedUnavailable;
    Signal<const AdError&> onRewardedShowFailed;
    Signal<> onRewardedRewarded;
    Signal<> onRewardedClicked;

    // ---- banner
    void LoadBanner(const std::string& size, BannerPosition position);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const { return banner_ == Slot::Ready; }
    bool IsBannerVisible() const { return banner_ == Slot::Ready && bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    // Where the visible banner sits: the full width, 50 units high, at its edge.
    PixelRect BannerRect(int screenWidth, int screenHeight) const;
    // The part of the screen the visible banner leaves to the app: the whole screen when no
    // banner shows. Apps lay out what the player must touch or read inside it.
    PixelRect SafeArea(int screenWidth, int screenHeight) const;
    // The player tapped the banner: it opens its landing page and the app is left.
    void ClickBanner();
    Signal<> onBannerLoaded;
    Signal<const AdError&> onBannerLoadFailed;
    Signal<> onBannerClicked;
    Signal<> onBannerScreenPresented;
    Signal<> onBannerScreenDismissed;
    Signal<> onBannerLeftApplication;

private:
    enum class Slot { Empty, Loading, Ready, Showing };
    // True when a load fills; otherwise false with the error it fails with.
    bool LoadAnswer(AdError& error) const;
    void StartRewardedLoad();
    void ReportImpression(const std::string& unit, double revenue);
    void BannerImpressionIfVisible();

    PlatformServices& services_;
    bool initCalled_ = false;
    bool initDone_ = false;
    bool consent_ = false;
    bool paused_ = false;
    bool trackNetwork_ = false;
    bool interLoadQueued_ = false;
    Slot inter_ = Slot::Empty;
    Slot rewarded_ = Slot::Empty;
    Slot banner_ = Slot::Empty;
    bool bannerShown_ = false;
    bool bannerImpressed_ = false;
    bool bannerLoadQueued_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    Scheduler::Id bannerLoad_ = 0;
    Scheduler::Id rewardedLoad_ = 0;
    int generation_ = 0;  // bumps when the banner is destroyed, so late answers are dropped
};

}  // namespace pd::platform
