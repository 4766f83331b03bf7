#pragma once
// What the story flow needs from the ad side, analytics and remote values, in one place.
// The defaults reach the SDK; tests replace entries to watch the calls.
#include <functional>
#include <string>

namespace pd::game {

struct StoryServices {
    std::function<void(const std::string&)> trackEvent;
    std::function<void(const std::string&)> attributionEvent;
    // An interstitial request; the pacing decides whether one shows.
    std::function<void()> showInterstitial;
    std::function<void(std::function<void(bool)>)> showRewarded;
    std::function<void(bool)> showBanner;
    std::function<bool(const std::string&)> remoteBool;
    std::function<int(const std::string&)> remoteInt;

    static StoryServices& Get();
    static void ResetToDefaults();
};

}  // namespace pd::game
