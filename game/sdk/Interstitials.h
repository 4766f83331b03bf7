#pragma once
// The interstitial format: paced by "ads_interval", shown behind the splash on a book
// page flip, reloaded with a doubling delay after a failed load.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace pd::platform {
struct AdError;
}

namespace NimbrelSDK {

class Interstitials : public pd::Component {
    PD_COMPONENT(Interstitials)
public:
    using CallBack = std::function<void(bool)>;

    void Init();
    void ShowInterstitial(bool isResume, CallBack callBack, bool isSplash);
    void LoadInterstitial();

    bool isInit() const { return _isInit; }
    float timeInter() const { return _timeInter; }
    int retryAttempt() const { return _retryAttempt; }
    bool hasCallBack() const { return static_cast<bool>(_callBack); }

protected:
    void Update() override;

private:
    void Subscribe();
    void OnReady();
    void OnLoadFailed(const pd::platform::AdError& error);
    void OnOpened();
    void OnClosed();
    void OnShowFailed(const pd::platform::AdError& error);
    void ShowNow();
    void CallAndForget(bool result);
    void HideSplashIfShown();
    pd::Routine RetryLoad(float delay);

    int _retryAttempt = 0;
    float _timeInter = 0;
    CallBack _callBack;
    bool _isInit = false;
    bool _isSkipFirstTime = true;
    bool _isShowSplash = false;
    bool _subscribed = false;
};

}  // namespace NimbrelSDK
