/*
 * Serves configuration values from three maps: the caller's defaults, the last fetched set and the
 * active set. A fetch reads a local JSON file after a delay and replaces only the fetched set;
 * ActivateAsync then copies that into the active set, which GetValue consults before the defaults.
 * New values are therefore visible only after both steps. Values stay as JSON until read, when
 * they become text that ConfigValue parses into the type asked for.
 */
#include "platform/RemoteConfigService.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

namespace {
// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

ConfigValue ConfigValue::FromJson(const Json& v, ValueSource source) {
    if (v.is_string()) return {v.get<std::string>(), source};
    if (v.is_boolean()) return {v.get<bool>() ? "true" : "false", source};
    if (v.is_number_integer()) return {std::to_string(v.get<long long>()), source};
    if (v.is_number_unsigned()) return {std::to_string(v.get<unsigned long long>()), source};
    if (v.is_null()) return {"", source};
    // Fractions, arrays and objects become their JSON text, whereas a string above is returned
    // without quotes.
    return {JsonDump(v), source};
}

// Ignores case and surrounding space, so " Yes " is true. Any text outside the list is false,
// including "2".
bool ConfigValue::BooleanValue() const {
    std::string t = Lower(Trim(text_));
    return t == "true" || t == "1" || t == "yes" || t == "y" || t == "on" || t == "t";
}

long long ConfigValue::LongValue() const {
    std::string t = Trim(text_);
    if (t.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    long long i = std::strtoll(t.c_str(), &end, 10);
    // The whole text must be consumed. "42" returns here, while "3.9" stops at the point and falls
    // through to the floating-point parse, which truncates it to 3. "12abc" fails both and gives
    // 0.
    if (errno == 0 && end == t.c_str() + t.size()) return i;
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    // The limit lies just under the largest long long, about 9.22e18, because casting a double
    // outside the range is undefined. Larger values give 0.
    if (errno == 0 && end == t.c_str() + t.size() && std::isfinite(d) && std::fabs(d) < 9.0e18)
        return static_cast<long long>(d);
    return 0;
}

double ConfigValue::DoubleValue() const {
    std::string t = Trim(text_);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The empty check is needed because strtod consumes nothing from empty text and would pass the
    // end test. Partial numbers such as "1.5x", as well as "inf" and "nan", give 0.
    return (!t.empty() && end == t.c_str() + t.size() && std::isfinite(d)) ? d : 0.0;
}

RemoteConfigService::RemoteConfigService(PlatformServices& services) : services_(services) {}

void RemoteConfigService::SetDefaults(const std::map<std::string, Json>& defaults) {
    // Merges into earlier defaults: a repeated key is overwritten and the others stay.
    for (auto& [k, v] : defaults) defaults_[k] = v;
}

void RemoteConfigService::ForceNextFetch(FetchStatus status, FetchFailureReason reason) {
    // A success never carries a failure reason. Forcing Success does not skip the normal path in
    // FetchAsync, so that fetch can still fail when offline or when the file is bad.
    forced_ = std::make_pair(status, status == FetchStatus::Success ? FetchFailureReason::None : reason);
}

bool RemoteConfigService::ReadServer(std::map<std::string, Json>& values) {
    // Cleared first, so a failed read leaves the map empty.
    values.clear();
    const std::string& file = services_.options().remoteConfig;
    if (file.empty()) return true;  // a server with nothing configured
    std::string err;
    auto doc = LoadJsonFile(file, &err);
    if (!doc) {
        Log::Error("remote config: " + err);
        return false;
    }
    if (!doc->is_object()) {
        Log::Error("remote config: " + file + ": expected a JSON object of values");
        return false;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) values[it.key()] = it.value();
    return true;
}

void RemoteConfigService::FetchAsync(double cacheSeconds, std::function<void(const FetchInfo&)> done) {
    (void)cacheSeconds;  // every fetch reaches the server: nothing is cached locally
    services_.scheduler().After(kFetchLatency, [this, done] {
        // Taken when the answer is due, not when the fetch was requested, and used once. It
        // therefore also applies to a fetch that was already pending when it was set.
        auto forced = forced_;
        forced_.reset();
        // Starting from the previous info lets a failed fetch keep the time of the last successful
        // one. The fetched values are kept too, so they can still be activated.
        FetchInfo result = info_;
        if (forced && forced->first != FetchStatus::Success) {
            result.lastFetchStatus = forced->first;
            result.failureReason = forced->second;
            if (forced->second == FetchFailureReason::Throttled)
                result.throttledEndTime = services_.Now() + std::chrono::hours(1);
        } else if (!services_.IsOnline()) {
            result.lastFetchStatus = FetchStatus::Failure;
            result.failureReason = FetchFailureReason::Error;
        } else if (std::map<std::string, Json> values; ReadServer(values)) {
            fetched_ = std::move(values);
            hasFetched_ = true;
            result.lastFetchStatus = FetchStatus::Success;
            result.failureReason = FetchFailureReason::None;
            result.fetchTime = services_.Now();
        } else {
            result.lastFetchStatus = FetchStatus::Failure;
            result.failureReason = FetchFailureReason::Error;
        }
        info_ = result;
        if (done) done(info_);
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    services_.scheduler().After(0, [this, done] {
        // Compared before the copy below, which would make the two sets equal. Activating the same
        // values twice reports false the second time, as does a first fetch that returned no
        // values.
        bool changed = hasFetched_ && fetched_ != active_;
        if (hasFetched_) active_ = fetched_;
        if (done) done(changed);
    });
}

// A key present in the active set hides its default even when its value is null, which reads as
// empty text with a Remote source. A key in neither map gives a default-constructed value.
ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue::FromJson(it->second, ValueSource::Remote);
    if (auto it = defaults_.find(key); it != defaults_.end())
        return ConfigValue::FromJson(it->second, ValueSource::Default);
    return {};
}

}  // namespace pd::platform
