/*
 * Keeps a banner loaded through the mediation service and shows or hides it on request. Init
 * subscribes to the service's events, asks for a load and hides the banner until ShowBanner(true).
 * A failed load starts a routine that waits and loads again; a successful load sets the failure
 * count back to zero.
 */
#include "game/sdk/Banner.h"

#include <algorithm>
#include <cmath>

#include "engine/routine/RoutineScheduler.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKContext.h"
#include "platform/MediationService.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

using pd::platform::PlatformServices;

void Banner::Init() {
    auto* m = PlatformServices::MediationOf(world());
    if (m && subscriptions_.empty()) {
        pd::Ref<Banner> self(this);
        // The order of this list is fixed: OnDestroy removes each handler by its index here.
        subscriptions_ = {
            m->onBannerLoaded.Add([self] {
                if (auto* s = self.Get()) s->_retryAttempt = 0;
            }),
            m->onBannerLoadFailed.Add([self](const pd::platform::AdError& e) {
                auto* s = self.Get();
                if (!s) return;
                s->_retryAttempt += 1;
                // The count was raised just above, so the first failure waits 2 s, then 4, 8, 16
                // and 32; the exponent stops at 6, which caps the delay at 64 s.
                float delay = std::pow(2.0f, static_cast<float>(std::min(6, s->_retryAttempt)));
                NB_Utils::Log("Banner failed to load: " + e.message);
                if (s->gameObject()->activeInHierarchy()) pd::StartRoutine(s, s->RetryLoad(delay));
            }),
            m->onBannerClicked.Add([] { MediationManager::SetSkipResumeAds(true); }),
            m->onBannerScreenPresented.Add([] { NB_Utils::Log("Banner screen presented"); }),
            m->onBannerScreenDismissed.Add([] { NB_Utils::Log("Banner screen dismissed"); }),
            m->onBannerLeftApplication.Add([] { MediationManager::SetSkipResumeAds(true); }),
        };
    }
    NB_Utils::Log("Initialize BannerAds");
    _isInit = true;
    LoadBanner();
    if (m) m->HideBanner();
}

void Banner::OnDestroy() {
    // The size check keeps the indexes below in range when Init never subscribed.
    if (auto* m = PlatformServices::MediationOf(world()); m && subscriptions_.size() == 6) {
        m->onBannerLoaded.Remove(subscriptions_[0]);
        m->onBannerLoadFailed.Remove(subscriptions_[1]);
        m->onBannerClicked.Remove(subscriptions_[2]);
        m->onBannerScreenPresented.Remove(subscriptions_[3]);
        m->onBannerScreenDismissed.Remove(subscriptions_[4]);
        m->onBannerLeftApplication.Remove(subscriptions_[5]);
    }
    subscriptions_.clear();
}

void Banner::LoadBanner() {
    if (auto* m = PlatformServices::MediationOf(world())) m->LoadBanner("SMART", _bannerPosition);
}

pd::Routine Banner::RetryLoad(float delay) {
    co_await pd::Wait(delay);
    LoadBanner();
}

void Banner::ShowBanner(bool isEnable) {
    if (!_isInit) return;
    auto* m = PlatformServices::MediationOf(world());
    if (!m) return;
    if (isEnable) m->DisplayBanner();
    else m->HideBanner();
}

float Banner::ConvertPixelsToDp(float px) {
    auto* p = SDKContext::RunningPlatform();
    // At 320 dpi, 100 px gives 100 / 2 = 50 units. With no running platform the 160 baseline
    // returns px unchanged.
    float dpi = p ? p->ScreenDpi() : 160.0f;
    return px / (dpi / 160.0f);
}

}  // namespace NimbrelSDK
