#pragma once
// A picture with text drawn in it: one sprite per language, and the horizontal places of
// itself and of listed children per language.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd {
class Image;
class Sprite;
}  // namespace pd

namespace pd::game {

struct LanguageChild {
    Ref<GameObject> _child;
    std::vector<Vec3> _childPos;  // only x is used
};

class UIImageLanguage : public Component {
    PD_COMPONENT(UIImageLanguage)
public:
    UIImageLanguage() = default;
    void ChangeLanguage();
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<Image> _imageUI;
    bool _isFirstLoad = true;
    std::vector<std::shared_ptr<Sprite>> _imageSpriteData;
    std::vector<LanguageChild> _listChild;
    std::vector<Vec3> _listPos;
};

}  // namespace pd::game
