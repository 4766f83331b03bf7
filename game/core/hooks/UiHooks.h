#pragma once
// What the core, the story, the dressing and the rewards ask of the interface manager (HUD,
// splash cover, pop-ups). The interface manager provides it to its world while it is alive.
#include <functional>
#include <memory>
#include <string>

namespace pd {
class Sprite;
}

namespace pd::game {

class UiHooks {
public:
    virtual ~UiHooks() = default;

    // Fades the splash cover in (true) or out (false) over 0.5 s, then calls callBack
    // (which may be empty); fading out deactivates the cover afterwards.
    virtual void ShowSplash(bool isEnable, std::function<void()> callBack) = 0;
    // The last ShowSplash faded the cover in.
    virtual bool IsShowSplash() const = 0;
    // Raises the connection view and sets the block flag until the player closes it.
    virtual void ShowConnectionView() = 0;
    // The connection view is up.
    virtual bool IsBlockConnection() const = 0;
    // Counts the coin number to the stored balance.
    virtual void UpdateCoin() = 0;
    virtual void SetActiveBtnBuildHome(bool isActive) = 0;
    // Next-chapter and battle buttons.
    virtual void SetActiveButtonDaily(bool isActive) = 0;
    virtual void EnableSetting(bool isEnable) = 0;
    // Coin panel, showing the stored balance at once.
    virtual void EnableTextCoin(bool isEnable) = 0;
    // Tap feedback on (the boot turns it on once the main scene has loaded).
    virtual void SetEnable(bool isEnable) = 0;
    virtual void ShowToast(const std::string& message) = 0;
    // The short notice that the player's progress could not be saved, in the player's
    // language; shown even while ordinary toasts are held back.
    virtual void ShowSaveFailedNotice() { ShowToast(kSaveFailedText); }
    static constexpr const char* kSaveFailedText = "Progress could not be saved";
    // Its row in the interface text table.
    static constexpr int kSaveFailedTextId = 30;
    // A pop-up is open: touch handlers elsewhere ignore taps while it is.
    virtual bool IsPopupShowing() const = 0;
    // The unlock view with the item's picture; callback runs once its rewarded ad succeeds.
    virtual void ShowUnlockView(std::shared_ptr<Sprite> preview, std::function<void()> callback) = 0;
    // The chapter's goal tag.
    virtual void SetActiveTag(bool isActive) = 0;
};

}  // namespace pd::game
