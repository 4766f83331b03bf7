#pragma once
// The coin-reward pop-up. Battle layout: the battle coins for nothing, or twice as many
// for a rewarded ad. Free layout: a small gift for a rewarded ad. The close control pays nothing.
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/hooks/RewardViewHooks.h"
#include "game/ui/Popup.h"

namespace pd {
class Text;
}

namespace pd::game {

class RewardView : public Popup, public RewardViewHooks {
    PD_COMPONENT(RewardView)
public:
    static constexpr float CLOSE_DELAY = 1.2f;

    void SetType(int index) override;
    void OnClickReward();
    void OnClickClaim(int type);
    void OnClickHide(bool isFade) override;
    void DelayClose(int value);

    int FREE_REWARD_VALUE = 50;
    int BATTLE_REWARD_VALUE = 100;

    GameObject* layout(int i) const;
    // The battle layout's plain claim (the autoplayer's way in).
    GameObject* BtnClaim() const { return _btnClaim.Get(); }
    bool paying() const { return _paying; }
    static void RegisterType();

protected:
    void Awake() override;

private:
    void AfterClose();
    // Pays value once a rewarded ad has been watched to the end.
    void PayAfterAd(int value);

    Ref<GameObject> _iconDiamon;
    std::vector<Ref<GameObject>> _layoutBtn;
    Ref<Text> _textRewardValue;
    Ref<Text> _textTitle;
    // The layouts' buttons: free watch-ad, battle claim, battle claim twice.
    Ref<GameObject> _btnFree, _btnClaim, _btnClaimTwice;
    bool _paying = false;
    bool _bound = false;
};

}  // namespace pd::game
