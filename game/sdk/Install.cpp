#include "game/sdk/Install.h"

#include "engine/routine/RoutineScheduler.h"
#include "game/sdk/Banner.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/SDKContext.h"
#include "game/sdk/SDKManager.h"
#include "platform/AdOverlay.h"
#include "platform/PlatformServices.h"

#ifndef PD_SDK_DEFAULT_RESOURCES
#define PD_SDK_DEFAULT_RESOURCES "resources"
#endif

namespace NimbrelSDK {

Runtime::Runtime() = default;

Runtime::~Runtime() {
    // Services leave the world before the world goes; the world must still exist here.
    if (world && hooks) world->services().Withdraw<IGameHooks>(hooks.get());
    context.reset();
    platform.reset();
    routines.reset();
}

std::unique_ptr<Runtime> Install(pd::World& world, const pd::platform::Options& options,
                                 std::shared_ptr<IGameHooks> hooks) {
    MediationManager::ResetStatics();
    CloudServicesManager::ResetStatics();
    SDKManager::ResetForNewRun();

    auto rt = std::make_unique<Runtime>();
    if (!pd::RoutineScheduler::Of(world)) rt->routines = std::make_unique<pd::RoutineScheduler>(world);
    pd::platform::Options opts = options;
    if (opts.resourcesDir.empty()) opts.resourcesDir = PD_SDK_DEFAULT_RESOURCES;
    rt->platform = std::make_unique<pd::platform::PlatformServices>(world, opts);
    rt->context = std::make_unique<SDKContext>(world, *rt->platform, opts.resourcesDir);
    rt->world = &world;
    rt->hooks = std::move(hooks);
    if (rt->hooks) world.services().Provide<IGameHooks>(rt->hooks.get());

    // Each manager wakes with its siblings already built (the mediation finds its formats).
    world.BeginConstruction();
    pd::GameObject* med = world.CreateGameObject("MediationManager");
    med->AddComponent<Interstitials>();
    med->AddComponent<Rewarded>();
    med->AddComponent<Banner>();
    rt->mediation = med->AddComponent<MediationManager>();
    rt->sdkManager = world.CreateGameObject("SDKManager")->AddComponent<SDKManager>();
    rt->cloudServices = world.CreateGameObject("CloudServicesManager")->AddComponent<CloudServicesManager>();
    // The phone's ad and consent surfaces, drawn by the game above everything.
    rt->overlay = world.CreateGameObject("PlatformOverlay")->AddComponent<pd::platform::AdOverlay>();
    world.EndConstruction();
    // They live for the whole run, like the rest of the boot scene's services.
    world.DontDestroyOnLoad(rt->cloudServices->gameObject());
    world.DontDestroyOnLoad(rt->overlay->gameObject());
    return rt;
}

}  // namespace NimbrelSDK
