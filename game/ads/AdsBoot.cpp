/*
 * Builds the three ad controllers in one construction block, then hands the consent manager
 * callbacks that start mediation and app-open ads or toggle the game's pause.
 */
#include "game/ads/AdsBoot.h"

#include "engine/core/GameObject.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/MrecAdController.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/MediationManager.h"

namespace pd::game {

AdControllers InstallAdControllers(World& world) {
    AdControllers c;
    world.BeginConstruction();
    c.consent = world.CreateGameObject("ConsentManager")->AddComponent<ConsentManager>();
    c.mrec = world.CreateGameObject("MrecAdController")->AddComponent<MrecAdController>();
    c.appOpen = world.CreateGameObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    // Linked before EndConstruction, so the pointer is set when the construction block closes.
    c.appOpen->_mrecAdController = c.mrec;
    world.EndConstruction();
    return c;
}

void RunConsentStep(const AdControllers& controllers) {
    // With neither a passed controller nor an instance, the step ends here and starts no
    // mediation.
    ConsentManager* consent = controllers.consent ? controllers.consent : ConsentManager::Instance();
    if (!consent) return;
    Ref<AppOpenAdManager> aoa(controllers.appOpen);
    consent->InitConsent(
        [aoa] {
            // Looked up when the callback runs, not when it is made; a null manager skips only
            // this call, and InitAOA is still tried.
            if (auto* m = NimbrelSDK::MediationManager::Instance()) m->InitializeMediation();
            if (auto* a = aoa.Get()) a->InitAOA();
        },
        [w = &consent->world()] { NimbrelSDK::Hooks(*w).PauseGame(true); },
        [w = &consent->world()] { NimbrelSDK::Hooks(*w).PauseGame(false); });
}

}  // namespace pd::game
