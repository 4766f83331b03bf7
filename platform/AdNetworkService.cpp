/*
 * Simulates an ad network without a server: it sets up after a short delay, answers load requests,
 * and hands out app-open ads and banner views that report opens, impressions, clicks and earnings
 * through signals. The service schedules every answer, and LoadAnswer decides between fill and
 * error for both formats. Delayed work on an ad or view holds it weakly, so dropping the last
 * owner silences it. App-open loads need Initialize to have finished, while a banner view loads
 * without that check.
 */
#include "platform/AdNetworkService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

std::string ResponseInfo::ToString() const {
    return "{ \"ResponseId\": \"" + responseId + "\", \"AdSource\": \"" + loadedAdapter.adSourceName + "\" }";
}

// ---- app-open

AppOpenAd::AppOpenAd(AdNetworkService& network, std::string unitId, ResponseInfo response)
    : network_(network), unitId_(std::move(unitId)), response_(std::move(response)) {}

// The ad must be owned by a shared_ptr, since shared_from_this throws otherwise. A refusal because
// another ad is up leaves shown_ false, so the same ad can be tried again later.
void AppOpenAd::Show() {
    // A handler may drop the last owner (a failed show reloads); stay alive until done.
    std::shared_ptr<AppOpenAd> keep = shared_from_this();
    if (!CanShowAd()) {
        onAdFullScreenContentFailed.Emit(AdError{3, "The ad can not be shown (already shown or destroyed)"});
        return;
    }
    FullScreenAd ad;
    ad.kind = FullScreenKind::AppOpen;
    ad.network = kTestAdSourceName;
    ad.unit = "app_open";
    ad.countdown = AdScreen::kAppOpenSeconds;
    // The screen may outlive the ad's last owner; a gone ad reports nothing.
    std::weak_ptr<AppOpenAd> weak = weak_from_this();
    ad.onClicked = [weak] {
        if (auto self = weak.lock()) self->onAdClicked.Emit();
    };
    ad.onClosed = [weak](bool) {
        if (auto self = weak.lock()) self->onAdFullScreenContentClosed.Emit();
    };
    if (!network_.services().adScreen().Show(std::move(ad))) {
        onAdFullScreenContentFailed.Emit(AdError{4, "Another ad is on screen"});
        return;
    }
    // Set before the signals go out, so a handler that asks CanShowAd already gets false.
    shown_ = true;
    onAdFullScreenContentOpened.Emit();
    onAdImpressionRecorded.Emit();
    // 9000 millionths, which is 0.009 USD for each display.
    onAdPaid.Emit(AdValue{kValueMicros, "USD"});
}

// ---- banner view

BannerView::BannerView(AdNetworkService& network, std::string unitId, AdSize size, int xDp, int yDp)
    : network_(network), unitId_(std::move(unitId)), size_(size), xDp_(xDp), yDp_(yDp) {}

// Starting a load takes the current ad out of view until the answer comes, and clears impressed_
// so that the new ad earns its own impression.
void BannerView::LoadAd() {
    if (destroyed_) return;
    loading_ = true;
    loaded_ = false;
    impressed_ = false;
    // Only the newest load may answer. Two calls within the delay take serials 1 and 2; when the
    // first timer fires, 1 no longer equals loadSerial_ and it does nothing.
    int serial = ++loadSerial_;
    std::weak_ptr<BannerView> weak = weak_from_this();
    network_.services().scheduler().After(AdNetworkService::kLoadDelay, [weak, serial] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || serial != self->loadSerial_) return;
        self->loading_ = false;
        AdError err;
        if (self->network_.LoadAnswer(err)) {
            self->loaded_ = true;
            self->response_ = self->network_.MakeResponse("banner");
            self->onBannerAdLoaded.Emit();
            // Covers a view shown before its load ended. If the loaded handler has already called
            // Show, impressed_ is set and this does nothing.
            self->ImpressionIfVisible();
        } else {
            self->onBannerAdLoadFailed.Emit(err);
        }
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    ImpressionIfVisible();
}

// Final: LoadAd and Show return at once afterwards. Raising the serial also cancels a load still
// waiting.
void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    ++loadSerial_;
}

// Called from both Show and a finished load, because either may come last. One impression and
// 0.0015 USD are reported per load, however often the view is hidden and shown again.
void BannerView::ImpressionIfVisible() {
    if (!IsVisible() || impressed_) return;
    impressed_ = true;
    onAdImpressionRecorded.Emit();
    onAdPaid.Emit(AdValue{kValueMicros, "USD"});
}

PixelRect BannerView::ScreenRect(int screenWidth, int screenHeight) const {
    float d = ScreenDensity(screenWidth, screenHeight);
    PixelRect r;
    auto px = [d](int dp) { return static_cast<int>(std::lround(static_cast<float>(dp) * d)); };
    // The size is cut to the screen first, so the upper bounds below can't drop under 0, which
    // std::clamp requires. At density 2 on a 1080 pixel wide screen, 300 units become 600 pixels,
    // and an x of 300 units is pulled back from 600 to 480.
    r.w = std::min(screenWidth, px(size_.width));
    r.h = std::min(screenHeight, px(size_.height));
    r.x = std::clamp(px(xDp_), 0, screenWidth - r.w);
    r.y = std::clamp(px(yDp_), 0, screenHeight - r.h);
    return r;
}

void BannerView::Click() {
    if (!IsVisible()) return;
    onAdClicked.Emit();
}

// ---- network

AdNetworkService::AdNetworkService(PlatformServices& services) : services_(services) {}

// Callers before completion wait together on one timer; later callers are answered through the
// scheduler with no delay.
void AdNetworkService::Initialize(std::function<void()> onInitialized) {
    if (initialized_) {
        if (onInitialized) services_.scheduler().After(0, std::move(onInitialized));
        return;
    }
    if (onInitialized) initWaiters_.push_back(std::move(onInitialized));
    if (initCalled_) return;
    initCalled_ = true;
    Log::Info("ad network: initialising");
    services_.scheduler().After(kInitDelay, [this] {
        initialized_ = true;
        Log::Info("ad network: initialised");
        // Moved out before the calls, so a callback that calls Initialize again can't change the
        // list being walked.
        auto waiters = std::move(initWaiters_);
        initWaiters_.clear();
        for (auto& w : waiters) w();
    });
}

// Being offline wins over the configured fill. Loads ask when their delay ends, so a setting
// changed during the wait counts.
bool AdNetworkService::LoadAnswer(AdError& error) const {
    if (!services_.IsOnline()) {
        error = {2, "Network error: no internet connection"};
        return false;
    }
    switch (services_.adFill()) {
        case AdFill::Fill: return true;
        case AdFill::NoFill: error = {3, "No fill."}; return false;
        case AdFill::Fail: error = {0, "Internal error."}; return false;
    }
    return true;
}

ResponseInfo AdNetworkService::MakeResponse(const std::string& format) {
    ResponseInfo r;
    // One counter serves all formats: "local-banner-1" may be followed by "local-app_open-2".
    r.responseId = "local-" + format + "-" + std::to_string(++responses_);
    r.loadedAdapter.adSourceName = kTestAdSourceName;
    r.loadedAdapter.adSourceId = kTestAdSourceId;
    r.loadedAdapter.adSourceInstanceName = "Local " + format;
    r.loadedAdapter.adSourceInstanceId = "local-" + format + "-instance";
    return r;
}

// The callback gets either an ad and no error, or a null ad and an error. It must keep the
// pointer, as the service holds no reference to the ad.
void AdNetworkService::LoadAppOpenAd(const std::string& unitId, AppOpenLoaded callback) {
    if (!initialized_) {
        services_.scheduler().After(0, [callback] {
            if (callback) callback(nullptr, AdError{1, "The ad network is not initialised"});
        });
        return;
    }
    if (unitId.empty()) {
        services_.scheduler().After(0, [callback] {
            if (callback) callback(nullptr, AdError{1, "Invalid ad unit"});
        });
        return;
    }
    services_.scheduler().After(kLoadDelay, [this, unitId, callback] {
        AdError err;
        if (!LoadAnswer(err)) {
            if (callback) callback(nullptr, err);
            return;
        }
        auto ad = std::make_shared<AppOpenAd>(*this, unitId, MakeResponse("app_open"));
        if (callback) callback(ad, std::nullopt);
    });
}

std::shared_ptr<BannerView> AdNetworkService::CreateBannerView(const std::string& unitId, AdSize size, int xDp,
                                                               int yDp) {
    auto v = std::make_shared<BannerView>(*this, unitId, size, xDp, yDp);
    // Only a weak reference is kept; the caller owns the view.
    banners_.push_back(v);
    return v;
}

std::vector<std::shared_ptr<BannerView>> AdNetworkService::BannerViews() {
    std::vector<std::shared_ptr<BannerView>> out;
    // Forgets views whose owners are gone. Views destroyed but still owned stay listed and are
    // skipped below.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    for (auto& w : banners_)
        if (auto v = w.lock(); v && !v->IsDestroyed()) out.push_back(v);
    return out;
}

}  // namespace pd::platform
