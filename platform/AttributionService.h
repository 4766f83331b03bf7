#pragma once
// The local attribution service with its ad-revenue module: events and revenue reports are
// appended as JSON lines {"t":seconds,"name":...,"params":{...}} to attribution.jsonl.
#include <map>
#include <string>

#include "platform/JsonLinesLog.h"

namespace pd::platform {

class PlatformServices;

// Who mediated the revenue being reported.
enum class MediationNetwork { LocalMediation, LocalAdNetwork };
const char* MediationNetworkName(MediationNetwork network);

class AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    static constexpr const char* kRevenueEvent = "ad_revenue";

    explicit AttributionService(PlatformServices& services);

    // The developer key is checked for presence only and never written out in the clear.
    void Init(const std::string& devKey, const std::string& appId);
    void Start();
    bool started() const { return started_; }
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);

    // The ad-revenue module: reports before it started are dropped with a warning.
    void StartAdRevenue();
    void LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation, double revenue,
                      const std::string& currency, const std::map<std::string, std::string>& extra);

private:
    PlatformServices& services_;
    JsonLinesLog log_;
    bool initialised_ = false;
    bool started_ = false;
    bool adRevenue_ = false;
};

}  // namespace pd::platform
