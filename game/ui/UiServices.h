#pragma once
// The outside services the interface asks for (rewarded ads, the medium rectangle,
// analytics, remote flags, pausing), in one place so tests can stand in for them.
// Each hook is empty by default and then goes to the real service.
#include <functional>
#include <string>

namespace pd {
class World;
}

namespace pd::game {

class UiServices {
public:
    UiServices() = delete;

    // Rewarded ad; the callback reports success. Without any ad service it never answers.
    static void ShowRewarded(std::function<void(bool)> callBack);
    // AppOpenAdManager::ShowMrec on the game manager's ad manager.
    static void ShowMrec(bool isShow);
    static void LogEvent(const std::string& name);
    static bool RemoteBool(const std::string& key);
    // Time scale 0 or 1 through the game manager (the world's clock without one).
    static void PauseGame(World& world, bool isPause);
    // market://details?id=<package>
    static std::string StoreLink();
    static bool OpenURL(const World& world, const std::string& url);

    // ---- stand-ins (tests, tools)
    inline static std::function<void(std::function<void(bool)>)> rewardedHook;
    inline static std::function<void(bool)> mrecHook;
    inline static std::function<void(const std::string&)> analyticsHook;
    inline static std::function<bool(const std::string&)> remoteBoolHook;
    inline static std::function<bool(const std::string&)> urlHook;
    static void ResetHooks() {
        urlHook = nullptr;
        rewardedHook = nullptr;
        mrecHook = nullptr;
        analyticsHook = nullptr;
        remoteBoolHook = nullptr;
    }
};

}  // namespace pd::game
