#include "game/ui/UiServices.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

#ifndef PD_PACKAGE_ID
#define PD_PACKAGE_ID "com.nimbrel.paperdolltales"
#endif

namespace pd::game {

void UiServices::PauseGame(World& world, bool isPause) {
    if (GameManager* gm = GameManager::Instance()) {
        gm->PauseGame(isPause);
        return;
    }
    world.time().timeScale = isPause ? 0.0f : 1.0f;
}

std::string UiServices::StoreLink() { return std::string("market://details?id=") + PD_PACKAGE_ID; }

bool UiServices::OpenURL(const World& world, const std::string& url) {
    Device* d = DeviceService::Of(world);
    return d && d->OpenURL(url);
}

TweenHandle UiServices::FadeImage(Image* image, float to, float duration) {
    if (!image) return {};
    Ref<Image> ref(image);
    return Tweens::To<float>(
        image,
        [ref] {
            Image* i = ref.Get();
            return i ? i->color().a : 0.0f;
        },
        [ref](float a) {
            if (Image* i = ref.Get()) {
                Color c = i->color();
                c.a = a;
                i->SetColor(c);
            }
        },
        to, duration);
}

TweenHandle UiServices::FadeGroup(CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    Ref<CanvasGroup> ref(group);
    return Tweens::To<float>(
        group,
        [ref] {
            CanvasGroup* g = ref.Get();
            return g ? g->alpha() : 0.0f;
        },
        [ref](float a) {
            if (CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        },
        to, duration);
}

}  // namespace pd::game
