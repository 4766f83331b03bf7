#pragma once
// The animated page that turns over the static pages of a book. Its two faces show the page
// pictures of the sets it turns away from and towards.
#include <functional>
#include <memory>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pd {
class Animator;
class GameObject;
class Material;
class SpriteRenderer;
class Texture;
}  // namespace pd

namespace pd::game {

class FlipMechanic : public Component {
    PD_COMPONENT(FlipMechanic)
public:
    static constexpr float ROOT_ANGLE[2] = {-180.0f, -360.0f};
    static constexpr float kFlipTime = 1.0f;

    void DoFlip(bool isNext, std::function<void()> callBack);
    // Ends a turn at once without its callback, so the book can turn again straight away.
    void Stop();
    void SetTexture(int index, std::shared_ptr<Texture> texture);
    GameObject* page() const { return _rootSkeleton.Get(); }

    bool IsFlipping = false;

    static void RegisterType();

    // ---- authored
    Ref<GameObject> _rootSkeleton;
    std::vector<std::shared_ptr<Material>> _pageMaterial;
    Ref<Animator> _animator;
    // The two faces, when the turn is drawn without an animator clip.
    std::vector<Ref<SpriteRenderer>> _faces;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace pd::game
