/*
 * Pops up a picture, holds it briefly and then removes it. SetupInspection fits the sprite and
 * chains two scale tweens, and the end of the second destroys the game object, so an instance
 * serves for one showing.
 */
#include "game/dressup/ItemCloseUp.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pd::game {

float ItemInspector::PictureScale(float width, float height) {
    float longer = std::max(width, height);
    // A missing sprite arrives as 0 by 0; returning 1 avoids dividing by zero. Otherwise pictures
    // are only ever shrunk: a longer side of twice MAX_SIZE gives 0.5, a smaller one keeps 1.
    if (longer <= 0) return 1.0f;
    return std::min(1.0f, MAX_SIZE / longer);
}

void ItemInspector::Awake() {
    if (Canvas* c = _canvas.Get()) c->SetWorldCamera(Camera::main(world()));
}

void ItemInspector::SetupInspection(std::shared_ptr<Sprite> sprite) {
    if (Image* img = _previewImg.Get()) {
        float w = sprite ? sprite->Rect().width : 0, h = sprite ? sprite->Rect().height : 0;
        img->SetSprite(sprite);
        img->SetNativeSize();
        float s = PictureScale(w, h);
        img->transform()->SetLocalScale({s, s, s});
    }
    Transform* t = transform();
    t->SetLocalScale({0, 0, 0});
    Ref<GameObject> self = gameObject();
    Tweens::Scale(t, ORG_SIZE, 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
        GameObject* g = self.Get();
        if (!g) return;
        // Begins half a second after the 0.5 s growth and takes 0.25 s, so the object lives about
        // 1.25 s in all.
        Tweens::Scale(g->transform(), Vec3{0, 0, 0}, 0.25f).SetEase(Ease::InSine).SetDelay(0.5f).OnComplete([self] {
            if (GameObject* go = self.Get()) go->world().Destroy(go);
        });
    });
}

void ItemInspector::OnDisable() {
    Tweens::Kill(transform());
}

void ItemInspector::RegisterType() {
    if (TypeRegistry::Get().Find("ItemInspector")) return;
    TypeBuilder<ItemInspector>("ItemInspector")
        .Field("_previewImg", &ItemInspector::_previewImg)
        .Field("_bgImg", &ItemInspector::_bgImg)
        .Field("_canvas", &ItemInspector::_canvas);
}

}  // namespace pd::game
