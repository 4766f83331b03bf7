#pragma once
// The SDK plus the app's ad controllers, as the boot scene holds them.
#include "engine/core/GameObject.h"
#include "game/ads/AdsBoot.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/MrecAdController.h"
#include "game/sdk/MediationManager.h"
#include "platform/AdNetworkService.h"
#include "platform/ConsentService.h"
#include "platform/MediationService.h"
#include "tests/game/sdk/SdkFixture.h"

class AdsFixture : public SdkFixture {
protected:
    void BootAds(pd::platform::Options o = {}) {
        Boot(o);
        ads_ = pd::game::InstallAdControllers(*world_);
        // What the game manager does with REMOTE_FETCHED while it is loading.
        hooks_->onRemoteFetched = [this] {
            if (hooks_->IsLoading() && !ads_.appOpen->CheckCanShow()) hooks_->DoneLoading();
        };
    }
    pd::game::AdControllers ads_;
};
