#pragma once
// Raised by the connectivity poll: blocks the daily reward until the player closes it or
// retries once the internet is back.
#include "game/ui/Popup.h"

namespace pd::game {

class ConnectionView : public Popup {
    PD_COMPONENT(ConnectionView)
public:
    static constexpr const char* kNoInternet = "No internet connection! Please try again";
    ConnectionView() = default;
    void OnShow() override;
    void OnClickHide(bool isFade) override;
    void OnClickRetry();
    static void RegisterType();

protected:
    void Awake() override;

private:
    Ref<GameObject> _btnRetry;
    bool _boundRetry = false;
};

}  // namespace pd::game
