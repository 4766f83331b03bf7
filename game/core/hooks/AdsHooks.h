#pragma once
// What the interface, the story and the dressing ask of the ads and analytics side. The game
// manager provides it to its world (forwarding to the SDK and the ad controllers); tests
// provide stand-ins.
#include <functional>
#include <string>

namespace pd::game {

// Screen pixels an ad keeps covered along the top and the bottom edge (the banner's strip).
struct AdInsets {
    int top = 0, bottom = 0;
    bool operator==(const AdInsets&) const = default;
};

class AdsHooks {
public:
    virtual ~AdsHooks() = default;

    // Rewarded ad; the callback reports success. Without any ad service it never answers.
    virtual void ShowRewarded(std::function<void(bool)> callBack) = 0;
    // The interstitial a page flip may bring.
    virtual void ShowInterstitialOnFlip() = 0;
    virtual bool IsShowingAds() = 0;
    // The medium rectangle of the app-open ad manager.
    virtual void ShowMrec(bool isShow) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual bool RemoteBool(const std::string& key) = 0;

    // The story flow's side: a paced interstitial request between steps, the banner, the
    // tracking and attribution events, remote numbers. Quiet by default.
    virtual void ShowInterstitial() {}
    virtual void ShowBanner(bool isShow) { (void)isShow; }
    virtual void TrackEvent(const std::string& name) { (void)name; }
    virtual void AttributionEvent(const std::string& name) { (void)name; }
    virtual int RemoteInt(const std::string& key) {
        (void)key;
        return 0;
    }
    // What the ad services keep covered on a screen this size; the game lays its cameras and
    // its interface out in the rest. Nothing by default.
    virtual AdInsets ScreenInsets(int screenWidth, int screenHeight) {
        (void)screenWidth;
        (void)screenHeight;
        return {};
    }
};

}  // namespace pd::game
