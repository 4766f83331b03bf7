#pragma once
// The pop-up that celebrates a finished chapter and pays its coins: fireworks go off one after
// another; a rewarded ad pays 300 coins, declining (possible after 2.5 s) pays 100 and is
// followed by an interstitial request. On closing, the diary flips to the next chapter.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/hooks/StoryCompleteHooks.h"
#include "game/ui/Popup.h"

namespace pd {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace pd

namespace pd::game {

class StoryComplete : public Popup, public StoryCompleteHooks {
    PD_COMPONENT(StoryComplete)
public:
    static constexpr int kDeclineCoins = 100;
    static constexpr int kAdCoins = 300;
    static constexpr int kFlyingCoins = 10;
    static constexpr float kFireworkStep = 0.5f;
    static constexpr float kDeclineDelay = 2.0f;
    static constexpr float kDeclineFade = 0.5f;
    // The amount counts up to what is paid as the pop-up opens.
    static constexpr float kCountUpTime = 0.8f;
    // The stars pop onto the photograph one after another, each with its own chime.
    static constexpr float kStarFirst = 0.35f;
    static constexpr float kStarStep = 0.3f;
    static constexpr float kStarPop = 0.35f;

    StoryComplete();
    StoryComplete(const StoryComplete& o);

    void OnShow() override;
    void OnShowComplete() override { OnShow(); }
    void OnClickAds();
    void OnClickNothanks();
    void ReceiveCoin(int value);
    void OnClickHide(bool isFade) override;

    GameObject* AdsButton() const { return _btnAds.Get(); }
    CanvasGroup* NothanksButton() const { return _btnNothanks.Get(); }
    int FireworksPlayed() const { return _fireworksPlayed; }
    int StarsShown() const { return _starsShown; }

    static void RegisterType();

    // ---- authored
    Ref<GameObject> _btnAds;
    Ref<CanvasGroup> _btnNothanks;
    std::vector<Ref<ParticleSystem>> _fireWork;
    Ref<GameObject> _iconDiamon;
    Ref<Text> _textReward;
    // The finished chapter's photograph; optional, hidden when there is none.
    Ref<Image> _photo;
    // The stars revealed over the photograph's lower edge, in order; optional.
    std::vector<Ref<Image>> _stars;

protected:
    void Awake() override;

private:
    Routine Fireworks();
    Routine Stars();
    void PopStar(size_t i);
    void ShowPhoto();
    void CountUp(int to);
    Routine CoinsAndClose(int value);
    bool _boundButtons = false;
    bool _paying = false;
    int _fireworksPlayed = 0;
    int _starsShown = 0;
};

}  // namespace pd::game
