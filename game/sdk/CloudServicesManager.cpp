/*
 * Brings up analytics and remote configuration as a chain of callbacks. Start asks for the
 * dependency check, and OnDependencies goes on only when they are available: Initialise sends the
 * queued events and starts the fetch, then the milestones start and OnReady is raised. A
 * successful fetch is activated, and StoreFetchedValues copies the values into the settings store.
 * The readiness flag and signal are static, while the event queue belongs to the instance.
 */
#include "game/sdk/CloudServicesManager.h"

#include <climits>
#include <cmath>
#include <ctime>

#include "engine/routine/RoutineScheduler.h"
#include "engine/store/SettingsStore.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKContext.h"
#include "game/sdk/SDKManager.h"
#include "platform/AnalyticsService.h"
#include "platform/PlatformServices.h"
#include "platform/RemoteConfigService.h"

namespace NimbrelSDK {

using pd::platform::PlatformServices;

namespace {
// The text is in UTC. gmtime_r fills the local tm rather than a shared buffer, and a four-digit
// year needs 19 characters plus the terminator, well within 32.
std::string FormatTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}
}  // namespace

// Handlers are dropped along with the flag, so those of the last run are not called when the next
// one becomes ready.
void CloudServicesManager::ResetStatics() {
    isReady_ = false;
    onReady_.DisconnectAll();
    ResetForNewRun();
}

void CloudServicesManager::Start() {
    SDKContext* ctx = SDKContext::Of(world());
    _remoteConfig = ctx ? ctx->RemoteConfig() : nullptr;
    // A missing configuration does not stop the start: analytics still comes up, and
    // StoreFetchedValues tests the pointer again before using it.
    if (!_remoteConfig) NB_Utils::Log("Remote Config not set", LogType::Warning);
    else NB_Utils::Log("Remote Config setup success");

    PlatformServices* p = PlatformServices::Of(world());
    if (!p) {
        NB_Utils::Log("Analytics service missing: no platform services", LogType::Error);
        return;
    }
    // The answer can arrive after this component is gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    pd::Ref<CloudServicesManager> self(this);
    p->analytics().CheckAndFixDependencies([self](pd::platform::DependencyStatus status) {
        if (auto* s = self.Get()) s->OnDependencies(static_cast<int>(status));
    });
}

void CloudServicesManager::OnDestroy() {
    NB_Singleton<CloudServicesManager>::OnDestroy();
}

void CloudServicesManager::OnDependencies(int statusValue) {
    auto status = static_cast<pd::platform::DependencyStatus>(statusValue);
    if (status != pd::platform::DependencyStatus::Available) {
        NB_Utils::Log(
            std::string("Could not resolve all analytics dependencies: ") + pd::platform::DependencyStatusName(status),
            LogType::Error);
        return;
    }
    _hasApp = true;
    Initialise();
    StartMilestones();
    // Raised last, so handlers find IsReady true and the queued events already handed on.
    onReady_.Emit();
}

void CloudServicesManager::Initialise() {
    // Set before the queue is replayed: an event that reaches LogEvent while this is false would
    // only be queued again.
    isReady_ = true;
    // The queue is moved to a local, so the loop never walks a vector that LogEvent could append
    // to.
    std::vector<std::string> pending = std::move(_pendingEvents);
    _pendingEvents.clear();
    for (const auto& name : pending) SDKManager::AddTrackingEvent(name);

    PlatformServices* p = PlatformServices::Of(world());
    // StoreFetchedValues copies only values whose source is Remote, so it does not write this
    // default into the settings store.
    p->remoteConfig().SetDefaults({{"draw_theme", pd::Json(1)}});
    p->analytics().SetSessionTimeoutDuration(kSessionTimeoutSeconds);
    Fetch();
}

void CloudServicesManager::Fetch() {
    NB_Utils::Log("Fetching data...");
    pd::Ref<CloudServicesManager> self(this);
    PlatformServices::Of(world())->remoteConfig().FetchAsync(0, [self](const pd::platform::FetchInfo& info) {
        auto* s = self.Get();
        if (!s) return;
        using pd::platform::FetchFailureReason;
        using pd::platform::FetchStatus;
        // Only Success goes on to activation. The other results return here, leaving the stored
        // settings as they were and OnRemoteFetched uncalled.
        switch (info.lastFetchStatus) {
            case FetchStatus::Failure:
                if (info.failureReason == FetchFailureReason::Throttled)
                    NB_Utils::Log("Fetch throttled until " + FormatTime(info.throttledEndTime));
                else NB_Utils::Log("Fetch failed for unknown reason");
                return;
            case FetchStatus::Pending: NB_Utils::Log("Latest Fetch call still pending."); return;
            case FetchStatus::Success:
                NB_Utils::Log("Remote data loaded and ready (last fetch time " + FormatTime(info.fetchTime) + ").");
                break;
        }
        NB_Utils::Log("==========> Get Remote Config");
        if (auto* owner = self.Get())
            PlatformServices::Of(owner->world())->remoteConfig().ActivateAsync([self](bool) {
                // Activation is a second asynchronous step, so the component is looked up once
                // more. Its bool is ignored: the values are copied for either result.
                if (auto* s2 = self.Get()) s2->StoreFetchedValues();
            });
    });
}

void CloudServicesManager::StoreFetchedValues() {
    if (!_remoteConfig) {
        NB_Utils::Log("Remote Config not set", LogType::Warning);
    } else {
        PlatformServices* p = PlatformServices::Of(world());
        pd::SettingsStore& store = p->settings();
        for (const RemoteConfigData& row : _remoteConfig->Data) {
            pd::platform::ConfigValue v = p->remoteConfig().GetValue(row.VariableName);
            // A key the server does not hold keeps what is stored (or its authored default)
            // rather than becoming 0 / false / "".
            if (v.source() != pd::platform::ValueSource::Remote) {
                NB_Utils::Log("Remote Config has no value for " + row.VariableName + "; keeping the stored one");
                continue;
            }
            switch (row.Type) {
                case RemoteConfigData::DATA_TYPE::NUMBER: {
                    long long n = v.LongValue();
                    // The server's number is wider than the store's int, so it is clamped: with a
                    // 32-bit int, 3000000000 becomes 2147483647, where a plain cast would give
                    // -1294967296.
                    int i = n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
                    store.SetInt(row.VariableName, i);
                    NB_Utils::Log("Remote Config fetch success! variable: " + row.VariableName + ", value: " +
                                  std::to_string(NB_Data::GetIntData(row.VariableName)) + ", type Number");
                    break;
                }
                case RemoteConfigData::DATA_TYPE::BOOLEAN:
                    // A boolean is kept as an integer, so its key has to be read back in that
                    // form.
                    store.SetInt(row.VariableName, NB_Utils::BoolToInt(v.BooleanValue()));
                    NB_Utils::Log("Remote Config fetch success! variable: " + row.VariableName + ", value: " +
                                  (NB_Data::GetBoolData(row.VariableName) ? "True" : "False") + ", type Boolean");
                    break;
                case RemoteConfigData::DATA_TYPE::STRING:
                    store.SetString(row.VariableName, v.StringValue());
                    NB_Utils::Log("Remote Config fetch success! variable: " + row.VariableName +
                                  ", value: " + v.StringValue() + ", type String");
                    break;
            }
        }
    }
    // Called even when there was no configuration to copy, so the hooks still learn that the fetch
    // is over.
    Hooks(world()).OnRemoteFetched();
}

void CloudServicesManager::StartMilestones() {
    // Each milestone gets its own routine and the waits run side by side from this moment: {2,
    // "2m"} waits 120 seconds, then sends "session_2m".
    for (const Milestone& m : kMilestones) pd::StartRoutine(this, SessionMilestone(m.minutes, m.label));
}

// The label is taken by value because the routine outlives the call that starts it; a reference to
// the temporary string would dangle after the wait.
pd::Routine CloudServicesManager::SessionMilestone(int minutes, std::string label) {
    co_await pd::Wait(static_cast<float>(minutes * 60));
    SDKManager::AddTrackingEvent("session_" + label);
}

void CloudServicesManager::LogEvent(const std::string& name) {
    if (isReady_) {
        NB_Utils::Log("Log event: " + name);
        if (auto* p = SDKContext::RunningPlatform()) p->analytics().LogEvent(name);
        return;
    }
    // The queue lives in the instance, so an early event is kept only if one exists.
    if (auto* inst = Instance()) inst->_pendingEvents.push_back(name);
}

void CloudServicesManager::LogEvent(const std::string& name, const pd::Json& params) {
    if (!isReady_) {
        NB_Utils::Log("Event " + name + " with parameters dropped: analytics not ready", LogType::Warning);
        return;
    }
    NB_Utils::Log("Log event: " + name);
    if (auto* p = SDKContext::RunningPlatform()) p->analytics().LogEvent(name, params);
}

}  // namespace NimbrelSDK
