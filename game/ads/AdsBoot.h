#pragma once
// Boot entry of the app's ad controllers, made after NimbrelSDK::Install: the consent step
// and the app-open ad manager with its medium-rectangle controller, in the boot scene.
#include "engine/core/World.h"

namespace pd::game {

class ConsentManager;
class AppOpenAdManager;
class MrecAdController;

struct AdControllers {
    ConsentManager* consent = nullptr;
    AppOpenAdManager* appOpen = nullptr;
    MrecAdController* mrec = nullptr;
};

AdControllers InstallAdControllers(World& world);

// What the game manager does on its first frame for the ads: the consent step, whose
// done callback starts the mediation and the app-open ad, pausing the game while the form
// is up (through the game hooks).
void RunConsentStep(const AdControllers& controllers);

}  // namespace pd::game
