/*
 * Ties the platform services, settings and remote rows to one world. The constructor registers the
 * object both as a world service, for Of, and as the running context, for Running; the destructor
 * undoes both.
 */
#include "game/sdk/SDKContext.h"

#include "game/sdk/NB_Utils.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

SDKContext::SDKContext(pd::World& world, pd::platform::PlatformServices& platform, std::filesystem::path resourcesDir)
    : world_(world), platform_(platform), resourcesDir_(std::move(resourcesDir)) {
    std::string err;
    // A failed load is logged and construction goes on.
    if (!SDKSettings::Load(resourcesDir_, settings_, &err)) NB_Utils::Log("SDK settings: " + err, LogType::Error);
    world_.AddService(this);
    running_ = this;
}

SDKContext::~SDKContext() {
    world_.RemoveService(this);
    // A later context may have taken the slot; it must stay.
    if (running_ == this) running_ = nullptr;
}

SDKContext* SDKContext::Running() {
    return running_;
}

SDKContext* SDKContext::Of(const pd::World& world) {
    return world.GetService<SDKContext>();
}

const NB_RemoteConfig* SDKContext::RemoteConfig() {
    if (!remoteConfigTried_) {
        // Set before loading, so a failed load is not repeated at each lookup.
        remoteConfigTried_ = true;
        std::string err;
        remoteConfig_ = NB_RemoteConfig::Load(resourcesDir_, &err);
        if (!remoteConfig_) NB_Utils::Log(err, LogType::Error);
    }
    return remoteConfig_.get();
}

void SDKContext::SetRemoteConfig(std::shared_ptr<NB_RemoteConfig> config) {
    // Keeps RemoteConfig() from loading the file over these rows.
    remoteConfigTried_ = true;
    remoteConfig_ = std::move(config);
}

}  // namespace NimbrelSDK
