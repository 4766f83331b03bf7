#pragma once
// The boot's interface until the interface manager (HUD, views) joins the boot scene: it
// fades the splash cover for the hand-over and notes the rest in the log. Swap it for the
// interface manager in Scenes/Boot; nothing else refers to it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/UiHooks.h"

namespace pd {
class CanvasGroup;
}

namespace pd::game {

class InterfaceStandIn : public Component, public UiHooks {
    PD_COMPONENT(InterfaceStandIn)
public:
    static constexpr float kSplashFade = 0.5f;

    void ShowSplash(bool isEnable, std::function<void()> callBack) override;
    bool IsShowSplash() const override { return _isShowSplash; }
    void ShowConnectionView() override;
    bool IsBlockConnection() const override { return _isBlockConnection; }
    void UpdateCoin() override {}
    void SetActiveBtnBuildHome(bool) override {}
    void SetActiveButtonDaily(bool) override {}
    void EnableSetting(bool) override {}
    void EnableTextCoin(bool) override {}
    void SetEnable(bool isEnable) override { _isEnable = isEnable; }
    void ShowToast(const std::string& message) override;
    bool IsPopupShowing() const override { return _isBlockConnection; }
    void ShowUnlockView(std::shared_ptr<Sprite> preview, std::function<void()> callback) override;
    void SetActiveTag(bool) override {}

    bool isEnable() const { return _isEnable; }
    // The player closed the connection view.
    void CloseConnectionView() { _isBlockConnection = false; }

protected:
    void Awake() override { world().services().Provide<UiHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<UiHooks>(this); }

public:
    CanvasGroup* cover() const;

    static void RegisterType();

private:
    Ref<CanvasGroup> _splashScreen;
    bool _isShowSplash = false;
    bool _isBlockConnection = false;
    bool _isEnable = false;
};

}  // namespace pd::game
