#pragma once
// Small helpers of the interface: pausing and opening the store page. What the interface
// asks of the ads and analytics side goes through AdsHooks in the world's services.
#include <string>

namespace pd {
class World;
}

namespace pd::game {

class UiServices {
public:
    UiServices() = delete;

    // Time scale 0 or 1 through the game manager (the world's clock without one).
    static void PauseGame(World& world, bool isPause);
    // market://details?id=<package>
    static std::string StoreLink();
    // Through the device, which refuses anything but plain web and store links.
    static bool OpenURL(const World& world, const std::string& url);
};

}  // namespace pd::game
