#pragma once
// Starts the analytics and remote-configuration service, queues events until it is ready,
// fetches the remote values once per launch and copies them into the settings store, and
// sends the session milestones.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/store/Json.h"
#include "game/sdk/NB_Singleton.h"

namespace NimbrelSDK {

class NB_RemoteConfig;

class CloudServicesManager : public NB_Singleton<CloudServicesManager> {
    PD_COMPONENT(CloudServicesManager)
public:
    // Minutes after the service is ready at which "session_<label>" is sent.
    struct Milestone {
        int minutes;
        const char* label;
    };
    static constexpr Milestone kMilestones[] = {{2, "2m"},   {5, "5m"},   {10, "10m"},
                                                {15, "15m"}, {20, "20m"}, {30, "30m"}};
    static constexpr double kSessionTimeoutSeconds = 30 * 60;

    static bool IsReady() { return isReady_; }
    // Raised once the service is ready. It is class-wide and outlives a world: a handler owned
    // by a component is disconnected by it as it goes.
    static pd::Signal<>& OnReady() { return onReady_; }

    // Sends the event when ready; otherwise it waits, in order, for the service.
    static void LogEvent(const std::string& name);
    // Events with parameters go out only once ready (their senders keep their own queues).
    static void LogEvent(const std::string& name, const pd::Json& params);

    const std::vector<std::string>& pendingEvents() const { return _pendingEvents; }

    // A new run: the class-wide state starts over.
    static void ResetStatics();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDependencies(int status);
    void Initialise();
    void Fetch();
    void StoreFetchedValues();
    void StartMilestones();
    pd::Routine SessionMilestone(int minutes, std::string label);

    bool _hasApp = false;  // the service's application handle
    std::vector<std::string> _pendingEvents;
    const NB_RemoteConfig* _remoteConfig = nullptr;

    inline static bool isReady_ = false;
    inline static pd::Signal<> onReady_;
};

}  // namespace NimbrelSDK
