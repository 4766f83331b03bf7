#pragma once
// Shows one app-open ad over the boot loading screen and decides when boot may go on
// without it; also starts the ad network for the medium rectangle and gates that ad by
// where the player is.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pd::platform {
class AppOpenAd;
struct AdValue;
}  // namespace pd::platform

namespace pd::game {

class MrecAdController;

class AppOpenAdManager : public Component {
    PD_COMPONENT(AppOpenAdManager)
public:
    static constexpr const char* kFirstOpenKey = "IsFirstOpen";
    static constexpr auto kAdLifetime = std::chrono::hours(4);
    // The local network's published test unit for app-open ads.
    static constexpr const char* kTestUnitId = "local-test/app-open";

    // Unit ids, settings (see SDKSettings).
    std::string AndroidUnitID;
    std::string IOSUnitID;
    Ref<MrecAdController> _mrecAdController;

    void InitAOA();
    bool CheckCanShow();
    void ShowAppOpenAd();
    void ShowMrec(bool isShow);
    bool IsAdAvailable() const;
    bool IsAdTimeValid() const;

    bool isFirstOpen() const { return _isFirstOpen; }
    bool isDisplayed() const { return _isDisplayed; }
    bool hasAd() const { return static_cast<bool>(_appOpenAd); }
    platform::AppOpenAd* appOpenAd() const { return _appOpenAd.get(); }

protected:
    void Awake() override;

private:
    void LoadAppOpenAd();
    void RegisterEventHandlers(platform::AppOpenAd& ad);
    void OnAdPaid(const platform::AdValue& value);
    std::chrono::system_clock::time_point Now() const;

    std::string _testUnitId = kTestUnitId;
    std::chrono::system_clock::time_point _expireTime{};
    std::shared_ptr<platform::AppOpenAd> _appOpenAd;
    bool _isAndroid = true;
    bool _isDisplayed = false;
    bool _isForeground = true;
    bool _isFirstOpen = false;
};

}  // namespace pd::game
