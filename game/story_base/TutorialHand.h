#pragma once
// The translucent pointing hand that shows the player what to do. It only places itself and
// fades; callers move it and decide when it shows. Its two materials share "_Opacity" and
// wear the same skin as the real hand.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace pd {
class Material;
}

namespace pd::game {

class TutorialHand : public Component {
    PD_COMPONENT(TutorialHand)
public:
    using Callback = std::function<void()>;
    static constexpr float kFadeIn = 0.25f;
    static constexpr float kFadeOut = 0.5f;

    void SetupTutHand(Vec3 position);
    void FadeIn(Callback callback = nullptr);
    void FadeOut(float delay, Callback callback = nullptr);

    float Opacity() const;

    static void RegisterType();

    // ---- authored: the hand's two materials
    std::vector<std::shared_ptr<Material>> _handMaterial;

protected:
    void OnDisable() override;

private:
    void SetOpacity(float value);
    Routine FadeInRoutine(Callback callback);
    Routine FadeOutRoutine(float delay, Callback callback);
    std::vector<RoutineHandle> _fades;
};

}  // namespace pd::game
