#pragma once
// What dressing needs from the interface manager, the ad side and analytics, in one place.
// The defaults reach the real services (the interface manager when the boot scene has one,
// the SDK); tests replace entries to watch the calls.
#include <functional>
#include <memory>
#include <string>

namespace pd {
class RenderTexture;
class Sprite;
}  // namespace pd

namespace pd::game {

class ModelController;

struct DressupServices {
    // ---- interface manager
    std::function<bool()> isShowPopup;
    std::function<bool()> isOverUI;
    // The unlock view: shows the item's picture; onReward runs when its rewarded ad succeeds.
    std::function<void(std::shared_ptr<Sprite> picture, std::function<void()> onReward)> showUnlockView;
    std::function<void(bool)> enableSetting;
    std::function<void(bool)> enableTextCoin;
    std::function<void(bool)> setActiveTag;
    // ---- ads and analytics
    std::function<void(std::function<void(bool)>)> showRewarded;
    std::function<void()> showInterstitialOnFlip;
    std::function<bool()> isShowingAds;
    std::function<void(const std::string&)> trackEvent;
    std::function<bool(const std::string&)> remoteBool;

    // The services in use (the defaults until something replaces them).
    static DressupServices& Get();
    // Puts every entry back to its default.
    static void ResetToDefaults();
};

// Logs an analytics event once per install: the unique key of the same name guards it.
void TrackOnce(const std::string& eventName);

// The doll being dressed in a scene: the story controller and the battle controller each
// carry one next to their component base; the hand and the book find it through this.
class DollOwner {
public:
    virtual ~DollOwner() = default;
    virtual ModelController* GetCurrentModel() const = 0;
    // True for the battle's controller.
    virtual bool IsBattleOwner() const { return false; }
    // The doll's photograph has been rendered into its camera's target.
    virtual void SetModelScreenShot(std::shared_ptr<RenderTexture> texture) { (void)texture; }
};

// The owner of the doll being dressed in the active scene: the story controller in the main
// scene, the battle's controller elsewhere; any owner when the scene has no build number.
DollOwner* FindDollOwner();

// The active scene's build number (-1 when it has none, as in tests).
int ActiveSceneIndex();

}  // namespace pd::game
