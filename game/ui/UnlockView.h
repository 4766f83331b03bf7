#pragma once
// Offers a coin-locked item for a rewarded ad when the player has too few coins.
#include <functional>
#include <memory>

#include "engine/ui/Image.h"
#include "game/ui/Popup.h"

namespace pd {
class Image;
class Sprite;
}  // namespace pd

namespace pd::game {

class UnlockView : public Popup {
    PD_COMPONENT(UnlockView)
public:
    static constexpr float MAX_HEIGHT = 200;
    UnlockView() = default;
    void SetupUnlock(std::shared_ptr<Sprite> preview, std::function<void()> callback);
    void OnClickReward();
    Image* preview() const { return _preview.Get(); }
    static void RegisterType();

protected:
    void Awake() override;

private:
    Ref<Image> _preview;
    Ref<GameObject> _btnReward;
    std::function<void()> _callback;
    bool _boundReward = false;
};

}  // namespace pd::game
