/*
 * Starts attribution in Awake, then analytics and ad-revenue reporting in Start. The static calls
 * need no manager instance: tracking events go to CloudServicesManager, while attribution events
 * and revenue go to the running context's platform.
 */
#include "game/sdk/SDKManager.h"

#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKContext.h"
#include "platform/AnalyticsService.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

using pd::platform::PlatformServices;

void SDKManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    SDKContext* ctx = SDKContext::Of(world());
    PlatformServices* p = PlatformServices::Of(world());
    if (!ctx || !p) {
        NB_Utils::Log("Attribution not started: no platform services", LogType::Error);
        return;
    }
    // The key and app id from the settings must be in place before the service starts.
    p->attribution().Init(ctx->settings().AttributionDevKey, ctx->settings().AttributionAppId);
    p->attribution().Start();
}

void SDKManager::Start() {
    PlatformServices* p = PlatformServices::Of(world());
    if (!p) return;
    p->analytics().InitializeSdk();
    NB_Utils::Log("Initialize analytics SDK");
    p->attribution().StartAdRevenue();
    NB_Utils::Log("Initialize attribution ad revenue");
}

void SDKManager::AddTrackingEvent(const std::string& name) {
    CloudServicesManager::LogEvent(name);
}

void SDKManager::PushAttributionEvent(const std::string& name) {
    // With no running context the event is dropped, yet the line below is still logged, so that
    // log line does not prove delivery.
    if (auto* p = SDKContext::RunningPlatform()) p->attribution().SendEvent(name, {});
    NB_Utils::Log("af_sendEvent " + name);
}

void SDKManager::LogAdRevenue(const std::string& networkName, pd::platform::MediationNetwork mediation, double revenue,
                              const std::string& currency, const std::map<std::string, std::string>& extra) {
    // Likewise dropped without a running context; nothing is queued here.
    if (auto* p = SDKContext::RunningPlatform())
        p->attribution().LogAdRevenue(networkName, mediation, revenue, currency, extra);
}

}  // namespace NimbrelSDK
