#pragma once
// The rewarded-video format. The callback hears true when the reward is earned; after a
// false result it stays registered, so a reward reported after the close still reaches it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace pd::platform {
struct AdError;
}

namespace NimbrelSDK {

class Rewarded : public pd::Component {
    PD_COMPONENT(Rewarded)
public:
    using CallBack = std::function<void(bool)>;

    void Init();
    void ShowRewarded(CallBack callBack);
    void InvokeCallBack(bool success);

    bool isInit() const { return _isInit; }
    bool hasCallBack() const { return static_cast<bool>(_callBack); }

protected:
private:
    CallBack _callBack;
    bool _isInit = false;
    bool _subscribed = false;
};

}  // namespace NimbrelSDK
