#pragma once
// The coin-reward pop-up as the HUD sees it: the HUD builds the view from its template and
// hands it the kind of reward it was asked to show.

namespace pd::game {

class RewardViewHooks {
public:
    virtual ~RewardViewHooks() = default;
    virtual void SetType(int type) = 0;
};

}  // namespace pd::game
