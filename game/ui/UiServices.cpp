#include "game/ui/UiServices.h"

#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"

#ifndef PD_PACKAGE_ID
#define PD_PACKAGE_ID "com.nimbrel.paperdolltales"
#endif

namespace pd::game {

void UiServices::ShowRewarded(std::function<void(bool)> callBack) {
    if (rewardedHook) {
        rewardedHook(std::move(callBack));
        return;
    }
    NimbrelSDK::MediationManager::ShowRewarded(std::move(callBack));
}

void UiServices::ShowMrec(bool isShow) {
    if (mrecHook) {
        mrecHook(isShow);
        return;
    }
    if (GameManager* gm = GameManager::Instance())
        if (AppOpenAdManager* aoa = gm->GetAOA()) aoa->ShowMrec(isShow);
}

void UiServices::LogEvent(const std::string& name) {
    if (analyticsHook) {
        analyticsHook(name);
        return;
    }
    NimbrelSDK::CloudServicesManager::LogEvent(name);
}

bool UiServices::RemoteBool(const std::string& key) {
    if (remoteBoolHook) return remoteBoolHook(key);
    return NimbrelSDK::NB_Data::GetBoolData(key);
}

void UiServices::PauseGame(World& world, bool isPause) {
    if (GameManager* gm = GameManager::Instance()) {
        gm->PauseGame(isPause);
        return;
    }
    world.time().timeScale = isPause ? 0.0f : 1.0f;
}

std::string UiServices::StoreLink() { return std::string("market://details?id=") + PD_PACKAGE_ID; }

bool UiServices::OpenURL(const World& world, const std::string& url) {
    if (urlHook) return urlHook(url);
    Device* d = DeviceService::Of(world);
    return d && d->OpenURL(url);
}

}  // namespace pd::game
