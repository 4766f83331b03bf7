#pragma once
// The local analytics service: named events, with or without parameters, appended as JSON
// lines {"t":seconds,"name":...,"params":{...}} to analytics.jsonl in the data folder.
#include <functional>
#include <string>

#include "engine/store/Json.h"
#include "platform/JsonLinesLog.h"

namespace pd::platform {

class PlatformServices;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr double kDependencyDelay = 0.2;

    explicit AnalyticsService(PlatformServices& services);

    // Answers a short moment later: available, unless a test said otherwise.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    void SetDependencyStatusForTests(DependencyStatus status) { dependencyStatus_ = status; }

    void LogEvent(const std::string& name);
    // params: a JSON object; its members are written in their order.
    void LogEvent(const std::string& name, const Json& params);
    void SetSessionTimeoutDuration(double seconds);
    double sessionTimeout() const { return sessionTimeout_; }
    // The analytics SDK that rides along (it only needs starting).
    void InitializeSdk();

    const JsonLinesLog& log() const { return log_; }

private:
    PlatformServices& services_;
    JsonLinesLog log_;
    DependencyStatus dependencyStatus_ = DependencyStatus::Available;
    double sessionTimeout_ = 1800;
};

}  // namespace pd::platform
