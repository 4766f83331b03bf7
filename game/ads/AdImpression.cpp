/*
 * Reports a paid ad impression twice, as an analytics event and as revenue. Log builds the
 * parameters through Parameters, sends the event at once if analytics is ready or otherwise leaves
 * it to the SendImpressionWhenReady routine, and then reports the revenue in either case.
 */
#include "game/ads/AdImpression.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/ads/Utility.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/SDKManager.h"
#include "platform/AdNetworkService.h"

namespace pd::game {

Json AdImpression::Parameters(const platform::AdValue& value, const platform::ResponseInfo& response,
                              const std::string& format) {
    // The amount comes in millionths: 2500 becomes 0.0025.
    double v = static_cast<double>(value.valueMicros) / 1000000.0;
    Json p = Json::object();
    p["ad_platform"] = kPlatform;
    p["ad_source"] = response.loadedAdapter.adSourceName;
    p["ad_unit_name"] = response.loadedAdapter.adSourceId;
    p["ad_format"] = format;
    p["value"] = v;
    p["currency"] = value.currencyCode;
    return p;
}

double AdImpression::Log(Component* owner, const platform::AdValue& value, const platform::ResponseInfo& response,
                         const std::string& format) {
    Json params = Parameters(value, response, format);
    double v = params["value"].get<double>();
    if (NimbrelSDK::CloudServicesManager::IsReady()) {
        NimbrelSDK::CloudServicesManager::LogEvent("ad_impression", params);
    } else if (owner && owner->gameObject() && owner->gameObject()->activeInHierarchy()) {
        StartRoutine(owner, SendImpressionWhenReady(params, kFirstRetryDelay));
    }
    std::map<std::string, std::string> extra;
    // Any entry that is not a string is written as v, so a second numeric parameter would come out
    // as the ad's value.
    for (auto it = params.begin(); it != params.end(); ++it)
        extra[it.key()] = it.value().is_string() ? it.value().get<std::string>() : Utility::DecimalString(v);
    NimbrelSDK::SDKManager::LogAdRevenue(response.loadedAdapter.adSourceName,
                                         platform::MediationNetwork::LocalAdNetwork, v, value.currencyCode, extra);
    return v;
}

// Takes the parameters by value because the caller's copy is gone after the first wait. Starting
// from 2, the checks come at 2, 6, 14 and 30.
Routine AdImpression::SendImpressionWhenReady(Json parameters, float delay) {
    for (;;) {
        co_await Wait(delay);
        if (NimbrelSDK::CloudServicesManager::IsReady()) {
            NimbrelSDK::CloudServicesManager::LogEvent("ad_impression", parameters);
            co_return;
        }
        delay *= 2;
    }
}

}  // namespace pd::game
