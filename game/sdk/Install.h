#pragma once
// Boot entry of the SDK: joins the platform services to the world and creates the SDK's
// managers in the open (boot) scene, where they keep themselves across scene loads, with
// the overlay that draws test ads and the consent form (make the world's UISystem first).
//
//   auto sdk = NimbrelSDK::Install(world, platformOptions, hooks);
//   ...run...
//   world.Clear();   // then let `sdk` go, before the world
#include <memory>

#include "engine/core/World.h"
#include "game/core/hooks/SdkHooks.h"
#include "platform/Options.h"

namespace pd {
class RoutineScheduler;
}
namespace pd::platform {
class PlatformServices;
class AdOverlay;
}  // namespace pd::platform

namespace NimbrelSDK {

class SDKContext;
class MediationManager;
class SDKManager;
class CloudServicesManager;

struct Runtime {
    std::unique_ptr<pd::platform::PlatformServices> platform;
    std::unique_ptr<SDKContext> context;
    std::unique_ptr<pd::RoutineScheduler> routines;  // only when the world had none
    MediationManager* mediation = nullptr;
    SDKManager* sdkManager = nullptr;
    CloudServicesManager* cloudServices = nullptr;
    pd::platform::AdOverlay* overlay = nullptr;
    // Hooks a caller handed to Install (tests); provided to the world while this lives.
    std::shared_ptr<IGameHooks> hooks;
    pd::World* world = nullptr;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
};

// Options::resourcesDir names the resources folder; empty means the build's own.
std::unique_ptr<Runtime> Install(pd::World& world, const pd::platform::Options& options,
                                 std::shared_ptr<IGameHooks> hooks = nullptr);

}  // namespace NimbrelSDK
