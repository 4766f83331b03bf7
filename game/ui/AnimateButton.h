#pragma once
// Press feedback for a button: a quick squash (or swell) and back, on real time, and a
// lock-out of _spamDuration seconds so one button cannot fire twice in a row.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace pd {
class Button;
}

namespace pd::game {

class AnimateButton : public Component {
    PD_COMPONENT(AnimateButton)
public:
    AnimateButton() = default;
    void EnableButton(bool isEnable);
    void ScaleIn();
    void ScaleOut();
    bool isEnabled() const { return _enable; }
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bounce(float peak);
    Routine LockOut();
    float _spamDuration = 0.3f;
    bool _enable = true;
    float _scale = 1;
    Ref<Button> _button;
};

}  // namespace pd::game
