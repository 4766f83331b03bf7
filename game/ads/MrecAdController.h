#pragma once
// One medium-rectangle (300 x 250) ad view from the ad network, loaded early and hidden,
// shown or hidden on request; a failed load tries again 30 s later with a fresh view.
// Game screens go through AppOpenAdManager::ShowMrec, which adds the screen conditions.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace pd::platform {
class BannerView;
}

namespace pd::game {

class MrecAdController : public Component {
    PD_COMPONENT(MrecAdController)
public:
    // Placement of the view, in density-independent units from the top left.
    static constexpr int kPositionX = 100;
    static constexpr int kPositionY = 55;

    // The unit id, a setting (see SDKSettings).
    std::string AdsId;
    float _timeReload = 30;
    bool isShowedMrec = false;

    void LoadAdMrec();
    void CreateBannerView();
    void ShowMrec(bool isShow);
    // Where the view goes (density-independent units from the top left); a fresh view starts
    // there too. The game moves it where it hides none of its controls.
    void SetPlace(int xDp, int yDp);
    // Held back: a shown view is hidden (and still counts as shown) while a pop-up is up or
    // no place on the screen hides nothing; it comes back when released.
    void Hold(bool held);
    bool isHeld() const { return _held; }
    void ReloadAdsMrec();
    // Computes the device's test-device id from "android_id" and logs it (for the
    // consent step's debug list). Nothing in the game runs it.
    Routine GetTestDeviceId();
    const std::string& testDeviceId() const { return testDeviceId_; }

    platform::BannerView* bannerView() const { return _bannerView.get(); }
    bool isReloading() const;

protected:
    void Awake() override;

private:
    std::shared_ptr<platform::BannerView> _bannerView;
    int _placeX = kPositionX, _placeY = kPositionY;
    bool _held = false;
    void Apply();
    RoutineHandle _reload;
    std::string testDeviceId_;

    Routine ReloadAfterDelay();
};

}  // namespace pd::game
