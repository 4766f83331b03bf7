/*
 * Runs each ad format as a slot that goes from Empty to Loading to Ready, with full-screen ads
 * passing through Showing and back to Empty. A load request only marks the slot and books a
 * callback with the scheduler; when that fires, LoadAnswer decides between Ready and a failure
 * signal. Full-screen ads are handed to the shared AdScreen, whose callbacks free the slot again,
 * while the banner is drawn by whoever reads its visibility and rectangle. Init must come first:
 * loads asked for while it is still pending are queued and started when it completes.
 */
#include "platform/MediationService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

namespace {
void Line(const std::string& s) {
    Log::Info("mediation: " + s);
}
}  // namespace

// Takes the smaller of the two ratios, so the tighter side decides: 720x1280 gives 2.0, while
// 1920x1080 gives min(5.33, 1.69) = 1.69. Without a width the answer is 1; without a height only
// the width counts.
float ScreenDensity(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return 1.0f;
    float d = static_cast<float>(screenWidth) / 360.0f;
    if (screenHeight > 0) d = std::min(d, static_cast<float>(screenHeight) / 640.0f);
    return d;
}

MediationService::MediationService(PlatformServices& services) : services_(services) {}
MediationService::~MediationService() = default;

void MediationService::ValidateIntegration() {
    Line("integration valid (local test network)");
}
void MediationService::SetConsent(bool consent) {
    consent_ = consent;
    Line(std::string("consent ") + (consent ? "given" : "not given; ads are served without personalisation"));
}
void MediationService::SetMetaData(const std::string& key, const std::string& value) {
    Line("meta-data " + key + " = " + value);
}
void MediationService::ShouldTrackNetworkState(bool track) {
    trackNetwork_ = track;
}

void MediationService::OnApplicationPause(bool paused) {
    paused_ = paused;
    Line(paused ? "app paused" : "app resumed");
}

void MediationService::Init(const std::string& appKey) {
    if (appKey.empty()) {
        Log::Error("mediation: no application key; no ads will be served");
        return;
    }
    if (initCalled_) {
        Line("already initialised");
        return;
    }
    // Set before the delay runs, so a second call within that time is turned away too and the
    // start-up work is booked once.
    initCalled_ = true;
    Line("initialising with key " + MaskSecret(appKey));
    services_.scheduler().After(kInitDelay, [this] {
        initDone_ = true;
        Line("initialised");
        onInitCompleted.Emit();
        if (interLoadQueued_) {
            interLoadQueued_ = false;
            // A queued request left the slot at Loading, and LoadInterstitial ignores any slot
            // that is not Empty, so it is reset before the request is repeated.
            inter_ = Slot::Empty;
            LoadInterstitial();
        }
        if (bannerLoadQueued_) {
            bannerLoadQueued_ = false;
            banner_ = Slot::Empty;
            // The size of the queued request was not kept; LoadBanner uses it only in its log
            // line. The position is the last one asked for.
            LoadBanner("SMART", bannerPosition_);
        }
        StartRewardedLoad();
    });
}

// Called when a load's delay ends, so the connection at that moment counts, not the one at the
// request. Being offline wins over the fill setting, and error stays untouched on success.
bool MediationService::LoadAnswer(AdError& error) const {
    if (!services_.IsOnline()) {
        error = {520, "No internet connection"};
        return false;
    }
    switch (services_.adFill()) {
        case AdFill::Fill: return true;
        case AdFill::NoFill: error = {509, "No ads to show"}; return false;
        case AdFill::Fail: error = {510, "Load failed: server error"}; return false;
    }
    return true;
}

// ---- interstitial

void MediationService::LoadInterstitial() {
    if (!initCalled_) {
        services_.scheduler().After(0, [this] {
            onInterstitialLoadFailed.Emit(AdError{508, "init() had failed or was not called"});
        });
        return;
    }
    if (inter_ != Slot::Empty) return;  // already loading, loaded or showing
    inter_ = Slot::Loading;
    if (!initDone_) {
        interLoadQueued_ = true;
        return;
    }
    services_.scheduler().After(kLoadDelay, [this] {
        if (inter_ != Slot::Loading) return;
        AdError err;
        if (LoadAnswer(err)) {
            inter_ = Slot::Ready;
            onInterstitialReady.Emit();
        } else {
            // Emptied before the signal, so a handler that asks for another load is not ignored.
            inter_ = Slot::Empty;
            onInterstitialLoadFailed.Emit(err);
        }
    });
}

void MediationService::ShowInterstitial() {
    if (inter_ != Slot::Ready) {
        onInterstitialShowFailed.Emit(AdError{509, "No ads to show"});
        return;
    }
    FullScreenAd ad;
    ad.kind = FullScreenKind::Interstitial;
    ad.network = kTestNetworkName;
    ad.unit = "interstitial";
    ad.countdown = AdScreen::kInterstitialSeconds;
    ad.onClicked = [this] { onInterstitialClicked.Emit(); };
    ad.onClosed = [this](bool) {
        inter_ = Slot::Empty;
        onInterstitialClosed.Emit();
    };
    // A refusal leaves the slot Ready, so the same ad can be shown once the screen is free.
    if (!services_.adScreen().Show(std::move(ad))) {
        onInterstitialShowFailed.Emit(AdError{524, "Another ad is on screen"});
        return;
    }
    inter_ = Slot::Showing;
    onInterstitialOpened.Emit();
    onInterstitialShowSucceeded.Emit();
    ReportImpression("interstitial", kInterstitialRevenue);
}

// ---- rewarded

void MediationService::StartRewardedLoad() {
    // One rewarded ad is held at a time. The guard makes extra calls harmless, such as a retry
    // that comes due when a load is already running.
    if (rewarded_ != Slot::Empty || !initDone_) return;
    rewarded_ = Slot::Loading;
    rewardedLoad_ = services_.scheduler().After(kLoadDelay, [this] {
        AdError err;
        if (LoadAnswer(err)) {
            rewarded_ = Slot::Ready;
            onRewardedAvailable.Emit();
        } else {
            rewarded_ = Slot::Empty;
            onRewardedUnavailable.Emit();
            // Keeps trying without being asked: a load begun at 0 s that fails at 1 s is tried
            // again at 11 s and answered at 12 s.
            rewardedLoad_ = services_.scheduler().After(kRewardedRetry, [this] { StartRewardedLoad(); });
        }
    });
}

void MediationService::ShowRewardedVideo() {
    if (rewarded_ != Slot::Ready) {
        onRewardedShowFailed.Emit(AdError{509, "No ads to show"});
        return;
    }
    FullScreenAd ad;
    ad.kind = FullScreenKind::Rewarded;
    ad.network = kTestNetworkName;
    ad.unit = "rewarded_video";
    ad.countdown = AdScreen::kRewardedSeconds;
    ad.onClicked = [this] { onRewardedClicked.Emit(); };
    // The reward hangs on completion alone; closing the ad early reaches onClosed without it.
    ad.onCompleted = [this] { onRewardedRewarded.Emit(); };
    ad.onClosed = [this](bool) {
        rewarded_ = Slot::Empty;
        onRewardedClosed.Emit();
        StartRewardedLoad();
    };
    if (!services_.adScreen().Show(std::move(ad))) {
        onRewardedShowFailed.Emit(AdError{524, "Another ad is on screen"});
        return;
    }
    rewarded_ = Slot::Showing;
    onRewardedOpened.Emit();
    // The only loaded ad is now in use, so availability ends here and returns when the load
    // started by onClosed fills.
    onRewardedUnavailable.Emit();
    ReportImpression("rewarded_video", kRewardedRevenue);
}

// ---- banner

void MediationService::LoadBanner(const std::string& size, BannerPosition position) {
    // Stored before the early returns, so a call made during a load still moves the banner to the
    // new edge.
    bannerPosition_ = position;
    if (!initCalled_) {
        services_.scheduler().After(0, [this] {
            onBannerLoadFailed.Emit(AdError{508, "init() had failed or was not called"});
        });
        return;
    }
    if (banner_ == Slot::Loading) return;
    services_.scheduler().Cancel(bannerLoad_);
    // Reloading a Ready banner makes it invisible until the new answer arrives, and clearing the
    // flag below lets the new fill report its own impression.
    banner_ = Slot::Loading;
    bannerImpressed_ = false;
    if (!initDone_) {
        bannerLoadQueued_ = true;
        return;
    }
    Line("loading banner " + size);
    int gen = generation_;
    bannerLoad_ = services_.scheduler().After(kLoadDelay, [this, gen] {
        // After a destroy and a fresh load the slot is Loading again, so the state alone could not
        // tell an old answer from the new one; the generation can.
        if (gen != generation_ || banner_ != Slot::Loading) return;
        AdError err;
        if (LoadAnswer(err)) {
            banner_ = Slot::Ready;
            onBannerLoaded.Emit();
            BannerImpressionIfVisible();
        } else {
            banner_ = Slot::Empty;
            onBannerLoadFailed.Emit(err);
        }
    });
}

void MediationService::DisplayBanner() {
    bannerShown_ = true;
    BannerImpressionIfVisible();
}

void MediationService::HideBanner() {
    bannerShown_ = false;
}

void MediationService::DestroyBanner() {
    ++generation_;
    services_.scheduler().Cancel(bannerLoad_);
    banner_ = Slot::Empty;
    bannerShown_ = false;
    bannerLoadQueued_ = false;
}

// Called both when a banner fills and when it is displayed, because either may happen first. The
// flag limits it to one report per load, so hiding and displaying again adds none.
void MediationService::BannerImpressionIfVisible() {
    if (!IsBannerVisible() || bannerImpressed_) return;
    bannerImpressed_ = true;
    ReportImpression("banner", kBannerRevenue);
}

PixelRect MediationService::BannerRect(int screenWidth, int screenHeight) const {
    int h = static_cast<int>(std::lround(50 * ScreenDensity(screenWidth, screenHeight)));
    // Matters for degenerate sizes: 720x0 has density 2 and would give a 100 pixel strip, cut here
    // to 0.
    h = std::min(h, screenHeight);
    return {0, bannerPosition_ == BannerPosition::Top ? 0 : screenHeight - h, screenWidth, h};
}

// On 1920x1080 the banner is 84 pixels high, which leaves 996; a top banner also moves the area
// down to y = 84.
PixelRect MediationService::SafeArea(int screenWidth, int screenHeight) const {
    PixelRect all{0, 0, screenWidth, screenHeight};
    if (!IsBannerVisible()) return all;
    PixelRect b = BannerRect(screenWidth, screenHeight);
    all.h = std::max(0, screenHeight - b.h);
    if (bannerPosition_ == BannerPosition::Top) all.y = b.h;
    return all;
}

void MediationService::ClickBanner() {
    if (!IsBannerVisible()) return;
    onBannerClicked.Emit();
    onBannerScreenPresented.Emit();
    onBannerLeftApplication.Emit();
    onBannerScreenDismissed.Emit();
}

void MediationService::ReportImpression(const std::string& unit, double revenue) {
    ImpressionData d;
    d.adNetwork = kTestNetworkName;
    d.instanceName = "Bidding";
    d.instanceId = "local-" + unit + "-1";
    d.adUnit = unit;
    d.revenue = revenue;
    onImpression.Emit(d);
}

}  // namespace pd::platform
