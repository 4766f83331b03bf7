#pragma once
// Starts the attribution service and the analytics SDK, and is the door for analytics and
// attribution events.
#include <map>
#include <string>

#include "game/sdk/NB_Singleton.h"
#include "platform/AttributionService.h"

namespace NimbrelSDK {

class SDKManager : public NB_Singleton<SDKManager> {
    PD_COMPONENT(SDKManager)
public:
    // An analytics event without parameters (queued until the service is ready).
    static void AddTrackingEvent(const std::string& name);
    // An attribution event with an empty parameter map.
    static void PushAttributionEvent(const std::string& name);
    // A revenue report to the attribution ad-revenue module.
    static void LogAdRevenue(const std::string& networkName, pd::platform::MediationNetwork mediation, double revenue,
                             const std::string& currency, const std::map<std::string, std::string>& extra);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { NB_Singleton<SDKManager>::OnDestroy(); }
};

}  // namespace NimbrelSDK
