#pragma once
// The few calls the SDK and the ad controllers make into the game (the game manager and
// the interface manager). The game manager provides them to its world; without it a
// harmless default answers (home screen, no loading screen, splash fades complete at once):
// the SDK also runs alone in its own tests. The defaults live with the SDK (SdkHooks.cpp).
#include <functional>
#include <memory>
#include <string>

namespace pd {
class World;
}

namespace NimbrelSDK {

class IGameHooks {
public:
    virtual ~IGameHooks() = default;

    // ---- game manager
    // The loading screen is up.
    virtual bool IsLoading() { return false; }
    // Ends the loading screen; every call after the first does nothing.
    virtual void DoneLoading() {}
    virtual bool IsHome() { return true; }
    virtual bool IsShowMrec() { return true; }
    virtual bool IsShowDollHouse() { return false; }
    // Game time stops (true) or runs again (false). The default sets the time scale.
    virtual void PauseGame(bool isPause);
    // A full-screen ad (interstitial, rewarded, app-open) came onto the screen (true) or left
    // it (false). The game holds still behind it; the default does nothing.
    virtual void OnFullScreenAd(bool isShowing) { (void)isShowing; }
    // Remote values were stored: the game's REMOTE_FETCHED event.
    virtual void OnRemoteFetched() {}

    // ---- interface manager
    virtual void ShowToast(const std::string& message);
    // Fades the splash cover in (true) or out (false), then calls callBack (may be empty).
    virtual void ShowSplash(bool isEnable, std::function<void()> callBack);
    // The last splash call faded the cover in.
    virtual bool IsShowSplash() { return false; }
};

// The game's hooks as provided to the world (the game manager provides them), or the
// default ones.
IGameHooks& Hooks(const pd::World& world);

}  // namespace NimbrelSDK
