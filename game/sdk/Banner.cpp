/*
 * Drives the mediation service's banner. Init connects the handlers, starts a load and hides the
 * banner; until it has run, ShowBanner does nothing. A failed load raises _retryAttempt and starts
 * a routine that waits and loads again, while a successful one sets the count back to zero.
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
    // Once, however often it is initialised; the handlers end with the banner.
    if (m && !_subscribed) {
        _subscribed = true;
        m->onBannerLoaded.Connect(this, [this] { _retryAttempt = 0; });
        m->onBannerLoadFailed.Connect(this, [this](const pd::platform::AdError& e) {
            _retryAttempt += 1;
            // The exponent stops at 6, so failures in a row wait 2, 4, 8, 16, 32 and then 64
            // seconds each time.
            float delay = std::pow(2.0f, static_cast<float>(std::min(6, _retryAttempt)));
            NB_Utils::Log("Banner failed to load: " + e.message);
            if (gameObject()->activeInHierarchy()) pd::StartRoutine(this, RetryLoad(delay));
        });
        m->onBannerClicked.Connect(this, [] { MediationManager::SetSkipResumeAds(true); });
        m->onBannerScreenPresented.Connect(this, [] { NB_Utils::Log("Banner screen presented"); });
        m->onBannerScreenDismissed.Connect(this, [] { NB_Utils::Log("Banner screen dismissed"); });
        m->onBannerLeftApplication.Connect(this, [] { MediationManager::SetSkipResumeAds(true); });
    }
    NB_Utils::Log("Initialize BannerAds");
    _isInit = true;
    LoadBanner();
    if (m) m->HideBanner();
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

// At 160 dpi one pixel is one unit, so 320 pixels at 320 dpi give 160. With no running platform
// the value comes back unchanged.
float Banner::ConvertPixelsToDp(float px) {
    auto* p = SDKContext::RunningPlatform();
    float dpi = p ? p->ScreenDpi() : 160.0f;
    return px / (dpi / 160.0f);
}

}  // namespace NimbrelSDK
