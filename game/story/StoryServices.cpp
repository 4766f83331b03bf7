/*
 * Builds a table of callables that forward to the SDK and keeps one shared, replaceable instance
 * of it, created on the first Get.
 */
#include "game/story/StoryServices.h"

#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/SDKManager.h"

namespace pd::game {

namespace {
StoryServices Defaults() {
    StoryServices s;
    s.trackEvent = [](const std::string& e) { NimbrelSDK::SDKManager::AddTrackingEvent(e); };
    s.attributionEvent = [](const std::string& e) { NimbrelSDK::SDKManager::PushAttributionEvent(e); };
    s.showInterstitial = [] { NimbrelSDK::MediationManager::ShowInterstitials(false, nullptr, false); };
    s.showRewarded = [](std::function<void(bool)> cb) { NimbrelSDK::MediationManager::ShowRewarded(std::move(cb)); };
    s.showBanner = [](bool on) { NimbrelSDK::MediationManager::ShowBanner(on); };
    s.remoteBool = [](const std::string& k) { return NimbrelSDK::NB_Data::GetBoolData(k); };
    s.remoteInt = [](const std::string& k) { return NimbrelSDK::NB_Data::GetIntData(k); };
    return s;
}
}  // namespace

StoryServices& StoryServices::Get() {
    static StoryServices services = Defaults();
    return services;
}

// Assigns over the shared object instead of creating another, so references obtained from Get stay
// valid and see the defaults again. Every replaced entry is lost, not just one.
void StoryServices::ResetToDefaults() { Get() = Defaults(); }

}  // namespace pd::game
