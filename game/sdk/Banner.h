#pragma once
// The adaptive banner: loaded and hidden at start, shown and hidden on request, reloaded
// with a doubling delay after a failed load.
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "platform/AdTypes.h"

namespace NimbrelSDK {

class Banner : public pd::Component {
    PD_COMPONENT(Banner)
public:
    void Init();
    void ShowBanner(bool isEnable);
    // Screen pixels to density-independent units.
    static float ConvertPixelsToDp(float px);

    pd::platform::BannerPosition _bannerPosition = pd::platform::BannerPosition::Bottom;

    bool isInit() const { return _isInit; }
    int retryAttempt() const { return _retryAttempt; }

protected:
private:
    void LoadBanner();
    pd::Routine RetryLoad(float delay);

    bool _isInit = false;
    int _retryAttempt = 0;
    bool _subscribed = false;
};

}  // namespace NimbrelSDK
