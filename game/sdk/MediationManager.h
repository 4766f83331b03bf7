#pragma once
// The one door through which the game asks for interstitials, rewarded videos and the
// banner. Keeps the "an ad is on screen" flag that input handlers consult, shows an
// interstitial when the player comes back to the app, and forwards impression revenue to
// analytics and attribution.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/store/Json.h"
#include "game/sdk/NB_Singleton.h"
#include "platform/AdTypes.h"

namespace pd::platform {
struct ImpressionData;
}

namespace NimbrelSDK {

class Interstitials;
class Rewarded;
class Banner;

class MediationManager : public NB_Singleton<MediationManager> {
    PD_COMPONENT(MediationManager)
public:
    // ---- called by the game
    static void ShowInterstitials(bool isResume, std::function<void(bool)> callBack = nullptr, bool isSplash = false);
    static void ShowRewarded(std::function<void(bool)> callBack);
    // As above; when no ad can come (no mediation, no rewarded format) the player is told so
    // through that world's hooks.
    static void ShowRewarded(const pd::World& world, std::function<void(bool)> callBack);
    static constexpr const char* kNoAdsText = "No Ads Available!";
    static void ShowBanner(bool isEnable);
    // The part of a screen this size the banner leaves free, as the mediation reports it
    // (the whole screen with no banner up or no mediation).
    static pd::platform::PixelRect SafeArea(int screenWidth, int screenHeight);
    void InitializeMediation();
    // Kept for completeness; nothing calls it.
    void InitAdsFormat();

    static void ToggleIsShowingAds(bool isShowing);
    static bool IsShowingAds() { return isShowingAds_; }
    static bool IsInitialize() { return isInitialize_; }
    static bool IsSkipResumeAds() { return isSkipResumeAds_; }
    static void SetSkipResumeAds(bool skip) { isSkipResumeAds_ = skip; }
    // Nothing in the game listens; an extension point.
    inline static std::function<void(bool)> onAdsStateChange;

    // The application key, a setting (see SDKSettings).
    std::string APP_KEY;
    pd::platform::BannerPosition _bannerPosition = pd::platform::BannerPosition::Bottom;
    pd::platform::BannerPosition BANNER_POSITION() const { return _bannerPosition; }

    Interstitials* interstitials() const;
    Rewarded* rewarded() const;
    Banner* banner() const;
    const std::vector<pd::Json>& tempImpressions() const { return _listTempImpressionData; }

    // A new run: the class-wide flags start over.
    static void ResetStatics();

    // The app's focus changed (the platform reports it).
    void OnApplicationFocus(bool hasFocus);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnImpression(const pd::platform::ImpressionData& data);
    void OnServicesReady();
    pd::Routine ResumeInterstitial();

    std::vector<pd::Json> _listTempImpressionData;
    pd::Ref<Interstitials> _interAd;
    pd::Ref<Rewarded> _rewardAd;
    pd::Ref<Banner> _bannerAd;
    pd::Connection readySub_;

    inline static bool isShowingAds_ = false;
    inline static bool isInitialize_ = false;
    inline static bool isSkipResumeAds_ = false;
};

}  // namespace NimbrelSDK
