#include "game/ui/UiServices.h"

#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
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

}  // namespace pd::game
