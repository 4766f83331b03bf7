#pragma once
// The one full-screen test ad on screen (interstitial, rewarded or app-open). The game
// draws it above everything from this state; the player closes it with its close control.
#include <functional>
#include <optional>
#include <string>

namespace pd::platform {

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };
const char* FullScreenKindName(FullScreenKind kind);

struct FullScreenAd {
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::string network;  // shown on the ad
    std::string unit;     // ad unit name shown on the ad
    float countdown = 5;  // seconds before the close control works (rewarded: until the reward)
    std::function<void()> onClicked;
    // Rewarded only: the ad was watched to the end.
    std::function<void()> onCompleted;
    // The ad left the screen; completed = its countdown had run out.
    std::function<void(bool completed)> onClosed;
};

class AdScreen {
public:
    // Countdown of each kind, in seconds.
    static constexpr float kInterstitialSeconds = 5;
    static constexpr float kRewardedSeconds = 5;
    static constexpr float kAppOpenSeconds = 5;

    // autoclose >= 0: every ad closes itself that many seconds after it opened.
    explicit AdScreen(float autoclose = -1) : autoclose_(autoclose) {}

    // False when another ad is already on screen.
    bool Show(FullScreenAd ad);
    bool IsShowing() const { return current_.has_value(); }
    const FullScreenAd* Current() const { return current_ ? &*current_ : nullptr; }

    float Elapsed() const { return elapsed_; }
    // Whole seconds left on the countdown, as the ad shows them (0 once it ran out).
    int SecondsLeft() const;
    bool Completed() const;
    // The close control works after the countdown; a rewarded ad can be left at any time
    // (and then earns nothing).
    bool CanClose() const;
    // The player's close control. False (nothing happens) while it does not work yet.
    bool Close();
    // The player tapped the ad itself.
    void Click();
    // Real seconds pass: the countdown runs, rewards are earned, autoclose closes.
    void Tick(float dt);

private:
    void Finish();

    std::optional<FullScreenAd> current_;
    float elapsed_ = 0;
    bool completedReported_ = false;
    float autoclose_ = -1;
};

}  // namespace pd::platform
