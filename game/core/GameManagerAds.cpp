// The game manager's side of the ads and the SDK: the consent step, starting mediation and
// the app-open ad, the banner and the medium rectangle, and the hooks the SDK calls back.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/core/GameManager.h"

#include "engine/store/StoreService.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/Install.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/SDKManager.h"

namespace pd::game {

namespace {

// What the SDK and the ad controllers ask of the game, answered by its game manager.
class CoreGameHooks : public NimbrelSDK::IGameHooks {
public:
    explicit CoreGameHooks(GameManager& gm) : gm_(gm) {}
    bool IsLoading() override { return gm_.IsLoading; }
    void DoneLoading() override { gm_.DoneLoading(); }
    bool IsHome() override { return gm_.IsHome; }
    bool IsShowMrec() override { return gm_.IsShowMrec; }
    bool IsShowDollHouse() override { return gm_.IsShowDollHouse; }
    void PauseGame(bool isPause) override { gm_.PauseGame(isPause); }
    // Goes to PauseForAd rather than PauseGame, so the ad's pause and the game's own are kept
    // apart: an ad that leaves does not lift a pause the game asked for.
    void OnFullScreenAd(bool isShowing) override { gm_.PauseForAd(isShowing); }
    void OnRemoteFetched() override { gm_.EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED); }
    void ShowToast(const std::string& message) override {
        if (UiHooks* ui = gm_.UI()) ui->ShowToast(message);
        else IGameHooks::ShowToast(message);
    }
    void ShowSplash(bool isEnable, std::function<void()> callBack) override {
        // callBack is moved in exactly one of the two branches, so whichever side takes the
        // request receives it whole.
        if (UiHooks* ui = gm_.UI()) ui->ShowSplash(isEnable, std::move(callBack));
        else IGameHooks::ShowSplash(isEnable, std::move(callBack));
    }
    bool IsShowSplash() override {
        UiHooks* ui = gm_.UI();
        return ui ? ui->IsShowSplash() : IGameHooks::IsShowSplash();
    }

private:
    GameManager& gm_;
};

}  // namespace

// The services are handed a plain pointer to the adapter, so sdkHooks_ has to keep it alive until
// OnDestroy withdraws it. The manager itself answers as AdsHooks and needs no adapter.
void GameManager::ProvideHooks() {
    sdkHooks_ = std::make_shared<CoreGameHooks>(*this);
    world().services().Provide<NimbrelSDK::IGameHooks>(sdkHooks_.get());
    world().services().Provide<AdsHooks>(this);
}

void GameManager::OnDestroy() {
    // The store's handler goes first, so a write that fails later does not call into a manager
    // that is being torn down.
    if (StoreService* store = StoreService::Of(world())) store->store().SetWriteFailedHandler(nullptr);
    world().services().Withdraw<AdsHooks>(this);
    world().services().Withdraw<NimbrelSDK::IGameHooks>(sdkHooks_.get());
    Singleton<GameManager>::OnDestroy();
}

void GameManager::ShowRewarded(std::function<void(bool)> callBack) {
    NimbrelSDK::MediationManager::ShowRewarded(world(), std::move(callBack));
}
void GameManager::ShowInterstitialOnFlip() {
    // Differs from ShowInterstitial in the last argument alone: true here, false there.
    NimbrelSDK::MediationManager::ShowInterstitials(false, nullptr, true);
}
bool GameManager::IsShowingAds() {
    return NimbrelSDK::MediationManager::IsShowingAds();
}
void GameManager::LogEvent(const std::string& name) {
    NimbrelSDK::CloudServicesManager::LogEvent(name);
}
bool GameManager::RemoteBool(const std::string& key) {
    return NimbrelSDK::NB_Data::GetBoolData(key);
}
void GameManager::ShowInterstitial() {
    NimbrelSDK::MediationManager::ShowInterstitials(false, nullptr, false);
}
void GameManager::TrackEvent(const std::string& name) {
    NimbrelSDK::SDKManager::AddTrackingEvent(name);
}
void GameManager::AttributionEvent(const std::string& name) {
    NimbrelSDK::SDKManager::PushAttributionEvent(name);
}
int GameManager::RemoteInt(const std::string& key) {
    return NimbrelSDK::NB_Data::GetIntData(key);
}

// The linked reference comes first, then a search of the world. A find is not stored, so the
// search runs again on each call while the reference is empty. The result can be null, and callers
// here check it.
AppOpenAdManager* GameManager::GetAOA() const {
    if (AppOpenAdManager* a = _appOpenAdManager.Get()) return a;
    return world().FindObjectOfType<AppOpenAdManager>();
}

bool GameManager::AoaCheckCanShow() {
    AppOpenAdManager* aoa = GetAOA();
    return aoa && aoa->CheckCanShow();
}

void GameManager::ShowMrec(bool isShow) {
    if (AppOpenAdManager* aoa = GetAOA()) aoa->ShowMrec(isShow);
}

namespace {
// The running SDK's mediation, without making one where the SDK was never installed.
NimbrelSDK::MediationManager* Mediation() {
    return NimbrelSDK::MediationManager::Instance();
}
}  // namespace

void GameManager::ShowBanner(bool isShow) {
    if (Mediation()) NimbrelSDK::MediationManager::ShowBanner(isShow);
}

AdInsets GameManager::ScreenInsets(int screenWidth, int screenHeight) {
    // Without mediation the insets keep their default values. Otherwise the first is the safe
    // area's y and the second is the height left past its far edge: 2000 high with y 100 and h
    // 1800 gives 100 and 100. With h 1950 the remainder would be -50, which max turns into 0.
    if (!Mediation()) return {};
    platform::PixelRect safe = NimbrelSDK::MediationManager::SafeArea(screenWidth, screenHeight);
    return {safe.y, std::max(0, screenHeight - safe.y - safe.h)};
}

// Mediation is initialised before the app-open ad. Either one may be absent, and the other is
// still started.
void GameManager::StartAdServices() {
    if (auto* mediation = Mediation()) mediation->InitializeMediation();
    if (AppOpenAdManager* aoa = GetAOA()) aoa->InitAOA();
}

// Hands the consent step three callbacks: start the ad services, pause the game, resume it.
// StartAdServices is reached here through the first callback alone, so without a consent manager
// neither service is started by this step.
void GameManager::RunConsentStep() {
    ConsentManager* consent = ConsentManager::Instance();
    if (!consent) {
        Log::Warning("GameManager: no consent step in the boot scene; the ad services stay off");
        return;
    }
    // The callbacks can run after this call has returned, so they hold a Ref instead of this. Once
    // the manager is gone Get gives null and they do nothing.
    Ref<GameManager> self(this);
    consent->InitConsent(
        [self] {
            if (GameManager* gm = self.Get()) gm->StartAdServices();
        },
        [self] {
            if (GameManager* gm = self.Get()) gm->PauseGame(true);
        },
        [self] {
            if (GameManager* gm = self.Get()) gm->PauseGame(false);
        });
}

}  // namespace pd::game
