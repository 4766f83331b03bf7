/*
 * Appends events and ad-revenue reports to one log, in the same record shape and with times
 * rounded to milliseconds. Three flags track the start-up calls, but only the ad-revenue flag
 * holds anything back; the others lead to warnings at most.
 */
#include "platform/AttributionService.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/store/Json.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

const char* MediationNetworkName(MediationNetwork network) {
    return network == MediationNetwork::LocalMediation ? "local_mediation" : "local_ad_network";
}

AttributionService::AttributionService(PlatformServices& services) : services_(services) {
    log_.Open(services_.dataDir() / kFileName);
}

void AttributionService::Init(const std::string& devKey, const std::string& appId) {
    // An empty key only causes a warning; initialisation still goes ahead.
    if (devKey.empty()) Log::Warning("attribution: no developer key set");
    initialised_ = true;
    Log::Info("attribution: initialised for app " + appId + " with key " + MaskSecret(devKey));
}

void AttributionService::Start() {
    if (!initialised_) Log::Warning("attribution: started before it was initialised");
    started_ = true;
}

void AttributionService::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    Json rec = Json::object();
    rec["t"] = std::round(services_.RealTime() * 1000.0) / 1000.0;
    rec["name"] = name;
    Json params = Json::object();
    // The map yields its keys in sorted order, and the values are written as strings, even numeric
    // ones.
    for (auto& [k, v] : values) params[k] = v;
    rec["params"] = params;
    log_.Append(rec);
}

void AttributionService::StartAdRevenue() {
    adRevenue_ = true;
    Log::Info("attribution: ad-revenue module started");
}

void AttributionService::LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation,
                                      double revenue, const std::string& currency,
                                      const std::map<std::string, std::string>& extra) {
    // Depends on StartAdRevenue alone, not on Init or Start. A dropped report is not kept for
    // later.
    if (!adRevenue_) {
        Log::Warning("attribution: ad revenue reported before the module started; dropped");
        return;
    }
    Json rec = Json::object();
    rec["t"] = std::round(services_.RealTime() * 1000.0) / 1000.0;
    rec["name"] = kRevenueEvent;
    Json params = Json::object();
    params["monetization_network"] = monetizationNetwork;
    params["mediation_network"] = MediationNetworkName(mediation);
    params["revenue"] = revenue;
    params["currency"] = currency;
    // Extras are added last, so one named "currency" replaces the value set above. Unlike revenue,
    // which stays a number, they are strings.
    for (auto& [k, v] : extra) params[k] = v;
    rec["params"] = params;
    log_.Append(rec);
}

}  // namespace pd::platform
