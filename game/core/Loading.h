#pragma once
// The boot's loading screen: over DURATION seconds of game time the bar fills and the star
// travels to the end of the bar, both eased by an authored curve; when the bar is full the
// game manager ends the loading.
//
// The bar is driven here, frame by frame, rather than by tweens: it is the boot's own clock,
// and nothing that stops tweens elsewhere may leave the game stuck behind it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

namespace pd {
class Image;
class RectTransform;
}  // namespace pd

namespace pd::game {

class GameManager;

class Loading : public Component {
    PD_COMPONENT(Loading)
public:
    static constexpr float DURATION = 10.0f;

    void StartLoading();
    // Stops the bar, shows it full with the star at the end.
    void CloseLoad();

    bool isRunning() const { return _running; }
    float elapsed() const { return static_cast<float>(_elapsed); }
    // Eased progress 0..1 (the curve may overshoot) at t seconds into the bar.
    float Progress(float t) const;
    const AnimationCurve& curve() const { return _curve; }
    float endPos() const { return _endPos; }

    static void RegisterType();

protected:
    void Update() override;

private:
    void Apply(float p);
    GameManager* Manager() const;

    Ref<Image> _progressBar;
    Ref<GameManager> _gameManager;
    AnimationCurve _curve;
    Ref<RectTransform> _star;
    float _endPos = 215;

    bool _running = false;
    double _elapsed = 0;  // summed in double so 600 steps of 1/60 s make 10 s
    float _startFill = 0;
    float _startX = 0;
};

}  // namespace pd::game
