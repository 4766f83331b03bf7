#pragma once
// What the HUD asks of the dressing room's effects (the objects manager provides it while it
// is alive): skipping a chapter stops the end-of-chapter effects still waiting to play.

namespace pd::game {

class EffectsHooks {
public:
    virtual ~EffectsHooks() = default;
    virtual void StopEff() = 0;
};

}  // namespace pd::game
