#pragma once
// ItemInspector: the close-up picture of one worn item that pops up beside the doll while a
// battle is judged.
#include <memory>
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd {
class Image;
class Canvas;
class Sprite;
}  // namespace pd

namespace pd::game {

class ItemInspector : public Component {
    PD_COMPONENT(ItemInspector)
public:
    static constexpr float MAX_SIZE = 80.0f;
    static constexpr Vec3 ORG_SIZE{0.05f, 0.05f, 0.05f};

    // Pops the picture up, holds it, shrinks it away and destroys the close-up.
    void SetupInspection(std::shared_ptr<Sprite> sprite);
    // Scale of the picture for a sprite of that pixel size: its longer side at most MAX_SIZE.
    static float PictureScale(float width, float height);

    Image* previewImg() const { return _previewImg.Get(); }

    static void RegisterType();

    Ref<Image> _previewImg;
    Ref<Image> _bgImg;
    Ref<Canvas> _canvas;

protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace pd::game
