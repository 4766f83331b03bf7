#pragma once
// The spinning picture strip that reveals a battle theme: it rolls a strip of pictures a few
// times with a blur, then stops on the main picture with a flash.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pd {
class Material;
class Sprite;
}  // namespace pd

namespace pd::game {

class ItemRoller : public Component {
    PD_COMPONENT(ItemRoller)
public:
    static constexpr float BOX_SIZE = 420.0f;
    static constexpr float DURATION = 0.5f;

    void SetupItem(std::shared_ptr<Sprite> mainSprite, const std::vector<std::shared_ptr<Sprite>>& listPropSprite);
    void RollItem();
    void StopRoll();

    float targetY() const { return _targetY; }
    int rollCount() const { return _rollCount; }
    RectTransform* strip() const;

    static void RegisterType();

    // ---- authored
    std::vector<Ref<Image>> _listPropImg;
    Ref<Image> _mainImg;
    Ref<Image> _loopProp;
    int _direction = 1;
    AnimationCurve _curve;
    Ref<CanvasGroup> _coverGroup;
    int _totalRoll = 2;
    Ref<Image> _flash;
    std::shared_ptr<Material> _blurMat;
    // The strip the pictures sit on (this object's rect unless authored).
    Ref<RectTransform> _rect;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Blur(float from, float to);
    float _targetY = 0;
    int _rollCount = 0;
    bool _isEnableSFX = false;
};

}  // namespace pd::game
