#pragma once
// Base of full-screen interface layers that are destroyed when they leave (the doll-house
// interface). Five ways in and out: normal, slide, scale, fade and rotate.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Configs.h"

namespace pd {
class CanvasGroup;
class Image;
}  // namespace pd

namespace pd::game {

class Scene : public Component {
    PD_COMPONENT(Scene)
public:
    using Callback = std::function<void()>;
    Scene() = default;

    void Reset();
    void SetColorBackGround(float alpha);
    void DestroyScene();

    void NormalShow();
    void NormalHide(Callback callback);
    void SlideShow(Configs::SLIDE_DIRECTION direction);
    void SlideHide(Callback callback);
    void ScaleIn();
    void ScaleOut(Callback callback);
    void FadeIn();
    void FadeOut(Callback callback);
    void RotateShow();
    void RotateHide(Callback callback);

    // Start offset of a slide-in and exit offset of a slide-out for a layer of w x h.
    static Vec2 SlideStartOffset(Configs::SLIDE_DIRECTION d, float w, float h);
    static Vec2 SlideExitOffset(Configs::SLIDE_DIRECTION d, float w, float h);

    bool isAllowClick() const { return _isAllowClick; }
    float frameWidth() const { return _frameWidth; }
    float frameHeight() const { return _frameHeight; }
    CanvasGroup* content() const;

    static void RegisterType();

protected:
    Ref<Image> _backGround;
    Ref<CanvasGroup> _sceneContent;
    bool _isAllowClick = true;
    Configs::SLIDE_DIRECTION _currentDirection = Configs::SLIDE_DIRECTION::LEFT_TO_RIGHT;
    TweenHandle _sequence;
    float _frameWidth = 0;
    float _frameHeight = 0;

private:
    void SetContentAlpha(float a);
    void SetBackAlpha(float a);
    TweenHandle FadeBack(float to, float d);
    TweenHandle FadeContent(float to, float d);
    void EndHide(const Callback& callback);
};

}  // namespace pd::game
