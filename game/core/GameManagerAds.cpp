// The game manager's side of the ads and the SDK: the consent step, starting mediation and
// the app-open ad, the banner and the medium rectangle, and the hooks the SDK calls back.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/core/GameManager.h"
#include "game/core/UiHooks.h"
#include "game/sdk/GameHooks.h"
#include "game/sdk/Install.h"
#include "game/sdk/MediationManager.h"

namespace pd::game {

namespace {

// What the SDK and the ad controllers ask of the game, answered by whichever game manager
// is running (the SDK's defaults when there is none).
class CoreGameHooks : public NimbrelSDK::IGameHooks {
public:
    bool IsLoading() override {
        GameManager* gm = GameManager::Instance();
        return gm && gm->IsLoading;
    }
    void DoneLoading() override {
        if (GameManager* gm = GameManager::Instance()) gm->DoneLoading();
    }
    bool IsHome() override {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->IsHome : IGameHooks::IsHome();
    }
    bool IsShowMrec() override {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->IsShowMrec : IGameHooks::IsShowMrec();
    }
    bool IsShowDollHouse() override {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->IsShowDollHouse : IGameHooks::IsShowDollHouse();
    }
    void PauseGame(bool isPause) override {
        if (GameManager* gm = GameManager::Instance()) gm->PauseGame(isPause);
        else IGameHooks::PauseGame(isPause);
    }
    void OnRemoteFetched() override {
        if (GameManager* gm = GameManager::Instance()) gm->EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED);
    }
    void ShowToast(const std::string& message) override {
        if (UiHooks* ui = Ui()) ui->ShowToast(message);
        else IGameHooks::ShowToast(message);
    }
    void ShowSplash(bool isEnable, std::function<void()> callBack) override {
        if (UiHooks* ui = Ui()) ui->ShowSplash(isEnable, std::move(callBack));
        else IGameHooks::ShowSplash(isEnable, std::move(callBack));
    }
    bool IsShowSplash() override {
        UiHooks* ui = Ui();
        return ui ? ui->IsShowSplash() : IGameHooks::IsShowSplash();
    }

private:
    static UiHooks* Ui() {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->UI() : nullptr;
    }
};

}  // namespace

void GameManager::InstallSdkHooks() { NimbrelSDK::SetGameHooks(std::make_shared<CoreGameHooks>()); }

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
NimbrelSDK::MediationManager* Mediation() { return NimbrelSDK::MediationManager::Instance(); }
}  // namespace

void GameManager::ShowBanner(bool isShow) {
    if (Mediation()) NimbrelSDK::MediationManager::ShowBanner(isShow);
}

void GameManager::StartAdServices() {
    if (auto* mediation = Mediation()) mediation->InitializeMediation();
    if (AppOpenAdManager* aoa = GetAOA()) aoa->InitAOA();
}

void GameManager::RunConsentStep() {
    ConsentManager* consent = ConsentManager::Instance();
    if (!consent) {
        Log::Warning("GameManager: no consent step in the boot scene; the ad services stay off");
        return;
    }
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
