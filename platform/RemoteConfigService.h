#pragma once
// The local remote-configuration service. It serves the JSON object named by
// --remote-config (no file: no values) after a short latency, like a fetch from a server;
// activation makes the fetched values the ones read. Tests can make a fetch fail, stay
// pending or be throttled.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/store/Json.h"

namespace pd::platform {

class PlatformServices;

enum class ValueSource { Static, Default, Remote };

// One value as the service holds it: text, read as the type asked for.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
    static ConfigValue FromJson(const Json& value, ValueSource source);

    ValueSource source() const { return source_; }
    const std::string& StringValue() const { return text_; }
    // "true", "1", "yes", "on" (any case) are true; anything else false.
    bool BooleanValue() const;
    // A decimal integer; a decimal fraction is cut towards zero; anything else is 0.
    long long LongValue() const;
    double DoubleValue() const;

private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason failureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
    std::chrono::system_clock::time_point throttledEndTime{};
};

class RemoteConfigService {
public:
    static constexpr double kFetchLatency = 0.8;

    explicit RemoteConfigService(PlatformServices& services);

    void SetDefaults(const std::map<std::string, Json>& defaults);
    // cacheSeconds 0 always asks the server. done gets the result's info.
    void FetchAsync(double cacheSeconds, std::function<void(const FetchInfo&)> done);
    // Makes the last fetched values active; done(true) when anything changed.
    void ActivateAsync(std::function<void(bool changed)> done);
    ConfigValue GetValue(const std::string& key) const;
    const FetchInfo& Info() const { return info_; }

    // Tests: the next fetch fails, stays pending or is throttled instead of asking the server.
    void ForceNextFetch(FetchStatus status, FetchFailureReason reason = FetchFailureReason::Error);

private:
    bool ReadServer(std::map<std::string, Json>& values);

    PlatformServices& services_;
    std::map<std::string, Json> defaults_;
    std::map<std::string, Json> fetched_;
    std::map<std::string, Json> active_;
    bool hasFetched_ = false;
    FetchInfo info_;
    std::optional<std::pair<FetchStatus, FetchFailureReason>> forced_;
};

}  // namespace pd::platform
