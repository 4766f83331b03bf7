#pragma once
// Asks for a rating: five stars lead to the store page, fewer just close.
#include <vector>

#include "game/ui/Popup.h"

namespace pd::game {

class RateView : public Popup {
    PD_COMPONENT(RateView)
public:
    RateView() = default;
    void UpdateStars(int curStarIndex);
    void OnClickStars(int star);
    void DirectStore();
    void OnClickClose();
    static void RegisterType();

protected:
    void Awake() override;
    void OnClickCloseControl() override { OnClickClose(); }

private:
    std::vector<Ref<GameObject>> _stars;        // the filled star of one to five
    std::vector<Ref<GameObject>> _starButtons;  // what the player taps for each
    bool _boundStars = false;
};

}  // namespace pd::game
