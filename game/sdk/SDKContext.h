#pragma once
// What the SDK's managers share in one world: the platform services, the SDK's settings
// and the authored remote rows.
#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/NB_RemoteConfig.h"
#include "game/sdk/SDKSettings.h"

namespace pd::platform {
class PlatformServices;
}

namespace NimbrelSDK {

class SDKContext : public pd::WorldService {
public:
    SDKContext(pd::World& world, pd::platform::PlatformServices& platform, std::filesystem::path resourcesDir);
    ~SDKContext() override;
    SDKContext(const SDKContext&) = delete;
    SDKContext& operator=(const SDKContext&) = delete;

    static SDKContext* Of(const pd::World& world);
    // The installed SDK's context (one at a time, made by Install): for the SDK's static
    // calls, which the game makes without a world at hand.
    static SDKContext* Running();
    static pd::platform::PlatformServices* RunningPlatform() { return running_ ? &running_->platform_ : nullptr; }

    pd::World& world() { return world_; }
    pd::platform::PlatformServices& platform() { return platform_; }
    const SDKSettings& settings() const { return settings_; }
    SDKSettings& mutableSettings() { return settings_; }
    const std::filesystem::path& resourcesDir() const { return resourcesDir_; }

    // The authored remote rows, read the first time anyone asks; null when the asset is
    // missing or broken (the reason is logged once).
    const NB_RemoteConfig* RemoteConfig();
    // Tests swap the rows without a file.
    void SetRemoteConfig(std::shared_ptr<NB_RemoteConfig> config);

private:
    pd::World& world_;
    pd::platform::PlatformServices& platform_;
    std::filesystem::path resourcesDir_;
    SDKSettings settings_;
    std::shared_ptr<NB_RemoteConfig> remoteConfig_;
    bool remoteConfigTried_ = false;
    inline static SDKContext* running_ = nullptr;
};

}  // namespace NimbrelSDK
