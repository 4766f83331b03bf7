#pragma once
// The ring left where the player tapped: it grows and fades on real time, then goes.
#include "engine/core/Component.h"

namespace pd::game {

class ClickEffect : public Component {
    PD_COMPONENT(ClickEffect)
public:
    float _duration = 0.35f;
    static void RegisterType();

protected:
    void Start() override;
};

}  // namespace pd::game
