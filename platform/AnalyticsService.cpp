/*
 * Appends each event as a record to a log opened in the constructor, stamped with the services'
 * real time. The dependency check is answered later through the shared scheduler; the remaining
 * calls only keep a value or write a log message.
 */
#include "platform/AnalyticsService.h"

#include <cmath>

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

AnalyticsService::AnalyticsService(PlatformServices& services) : services_(services) {
    log_.Open(services_.dataDir() / kFileName);
}

void AnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // The status is read when the delay ends, so a change made while waiting still counts.
    services_.scheduler().After(kDependencyDelay, [this, done] {
        if (done) done(dependencyStatus_);
    });
}

void AnalyticsService::LogEvent(const std::string& name) {
    LogEvent(name, Json::object());
}

void AnalyticsService::LogEvent(const std::string& name, const Json& params) {
    Json rec = Json::object();
    // Rounds to whole milliseconds: 12.34567 becomes 12.346.
    rec["t"] = std::round(services_.RealTime() * 1000.0) / 1000.0;
    rec["name"] = name;
    // Parameters that are not an object are replaced by an empty one, so readers find an object on
    // each line.
    rec["params"] = params.is_object() ? params : Json::object();
    log_.Append(rec);
}

void AnalyticsService::SetSessionTimeoutDuration(double seconds) {
    sessionTimeout_ = seconds;
    Log::Info("analytics: session time-out " + std::to_string(static_cast<long long>(seconds)) + " s");
}

void AnalyticsService::InitializeSdk() {
    Log::Info("analytics: SDK initialised");
}

}  // namespace pd::platform
