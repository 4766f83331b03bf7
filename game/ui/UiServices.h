#pragma once
// Small helpers of the interface: pausing, opening the store page, fading. What the
// interface asks of the ads and analytics side goes through AdsHooks in the world's services.
#include <string>

#include "engine/tween/TweenHandle.h"

namespace pd {
class CanvasGroup;
class Image;
class World;
}  // namespace pd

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
    // Alpha tweens on game time that end quietly with their target; empty without one.
    static TweenHandle FadeImage(Image* image, float to, float duration);
    static TweenHandle FadeGroup(CanvasGroup* group, float to, float duration);
};

}  // namespace pd::game
