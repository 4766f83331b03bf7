#pragma once
// The local ad network: app-open ads loaded by unit, and banner views of a fixed size
// placed on the screen (the game uses one 300 x 250 medium rectangle). A load answers
// after a short delay as --ads says; a display reports what it earned.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "platform/AdTypes.h"

namespace pd::platform {

class PlatformServices;
class AdNetworkService;

// What earned money: an amount in millionths of the currency unit.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode = "USD";
};

struct AdapterResponseInfo {
    std::string adSourceName;
    std::string adSourceId;
    std::string adSourceInstanceName;
    std::string adSourceInstanceId;
};

struct ResponseInfo {
    std::string responseId;
    AdapterResponseInfo loadedAdapter;
    std::string ToString() const;
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    static constexpr long long kValueMicros = 9000;

    AppOpenAd(AdNetworkService& network, std::string unitId, ResponseInfo response);
    // Loaded, never shown and not destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show();
    void Destroy() { destroyed_ = true; }
    const ResponseInfo& GetResponseInfo() const { return response_; }
    const std::string& unitId() const { return unitId_; }

    Signal<const AdValue&> onAdPaid;
    Signal<> onAdImpressionRecorded;
    Signal<> onAdClicked;
    Signal<> onAdFullScreenContentOpened;
    Signal<> onAdFullScreenContentClosed;
    Signal<const AdError&> onAdFullScreenContentFailed;

private:
    AdNetworkService& network_;
    std::string unitId_;
    ResponseInfo response_;
    bool shown_ = false;
    bool destroyed_ = false;
};

struct AdSize {
    int width = 300, height = 250;  // density-independent units
    static AdSize MediumRectangle() { return {300, 250}; }
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static constexpr long long kValueMicros = 1500;

    BannerView(AdNetworkService& network, std::string unitId, AdSize size, int xDp, int yDp);
    void LoadAd();
    void Show();
    void Hide() { visible_ = false; }
    void Destroy();
    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_ && loaded_ && !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }
    const ResponseInfo& GetResponseInfo() const { return response_; }
    // Its place on a screen of that size: (x, y) in density-independent units from the top
    // left, kept inside the screen as the phone keeps a popup window.
    PixelRect ScreenRect(int screenWidth, int screenHeight) const;
    // Moves the view (density-independent units from the top left).
    void SetPosition(int xDp, int yDp) {
        xDp_ = xDp;
        yDp_ = yDp;
    }
    int xDp() const { return xDp_; }
    int yDp() const { return yDp_; }
    AdSize size() const { return size_; }
    // The player tapped it.
    void Click();

    Signal<> onBannerAdLoaded;
    Signal<const AdError&> onBannerAdLoadFailed;
    Signal<const AdValue&> onAdPaid;
    Signal<> onAdClicked;
    Signal<> onAdImpressionRecorded;
    Signal<> onAdFullScreenContentOpened;
    Signal<> onAdFullScreenContentClosed;

private:
    void ImpressionIfVisible();

    AdNetworkService& network_;
    std::string unitId_;
    AdSize size_;
    int xDp_, yDp_;
    ResponseInfo response_;
    bool loading_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool impressed_ = false;
    bool destroyed_ = false;
    int loadSerial_ = 0;
};

class AdNetworkService {
public:
    static constexpr double kInitDelay = 0.3;
    static constexpr double kLoadDelay = 1.0;

    explicit AdNetworkService(PlatformServices& services);

    // Our answers always come on the main thread; kept so callers can ask for it.
    void SetEventsOnMainThread(bool on) { mainThread_ = on; }
    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const { return initialized_; }

    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
    void LoadAppOpenAd(const std::string& unitId, AppOpenLoaded callback);

    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, int xDp, int yDp);
    // Banner views still alive, in creation order (the game draws the visible ones).
    std::vector<std::shared_ptr<BannerView>> BannerViews();

    PlatformServices& services() { return services_; }
    // The next load's answer: filled (true) or the error.
    bool LoadAnswer(AdError& error) const;
    ResponseInfo MakeResponse(const std::string& format);

private:
    PlatformServices& services_;
    bool mainThread_ = true;
    bool initialized_ = false;
    bool initCalled_ = false;
    std::vector<std::function<void()>> initWaiters_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    int responses_ = 0;
};

}  // namespace pd::platform
