#include "game/dressup/DressupServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UiHooks.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/SDKManager.h"

namespace pd::game {

namespace {
DressupServices MakeDefaults() {
    DressupServices s;
    s.isShowPopup = [] {
        UiHooks* ui = GameManager::FindUI();
        return ui && ui->IsPopupShowing();
    };
    s.isOverUI = [] { return Utils::IsOverUI(); };
    s.showUnlockView = [](std::shared_ptr<Sprite> picture, std::function<void()> onReward) {
        if (UiHooks* ui = GameManager::FindUI()) ui->ShowUnlockView(std::move(picture), std::move(onReward));
        else Log::Warning("unlock view: no interface manager in the loaded scenes");
    };
    s.enableSetting = [](bool on) {
        if (UiHooks* ui = GameManager::FindUI()) ui->EnableSetting(on);
    };
    s.enableTextCoin = [](bool on) {
        if (UiHooks* ui = GameManager::FindUI()) ui->EnableTextCoin(on);
    };
    s.setActiveTag = [](bool on) {
        if (UiHooks* ui = GameManager::FindUI()) ui->SetActiveTag(on);
    };
    s.showRewarded = [](std::function<void(bool)> cb) { NimbrelSDK::MediationManager::ShowRewarded(std::move(cb)); };
    s.showInterstitialOnFlip = [] { NimbrelSDK::MediationManager::ShowInterstitials(false, nullptr, true); };
    s.isShowingAds = [] { return NimbrelSDK::MediationManager::IsShowingAds(); };
    s.trackEvent = [](const std::string& name) { NimbrelSDK::SDKManager::AddTrackingEvent(name); };
    s.remoteBool = [](const std::string& key) { return NimbrelSDK::NB_Data::GetBoolData(key); };
    return s;
}
}  // namespace

DressupServices& DressupServices::Get() {
    static DressupServices services = MakeDefaults();
    return services;
}

void DressupServices::ResetToDefaults() { Get() = MakeDefaults(); }

void TrackOnce(const std::string& eventName) {
    if (UserData::CheckUniqueKey(eventName)) return;
    UserData::SetUniqueKey(eventName);
    DressupServices::Get().trackEvent(eventName);
}

int ActiveSceneIndex() {
    World* w = World::Current();
    Scene* s = w ? w->activeScene() : nullptr;
    return s ? s->buildIndex : -1;
}

DollOwner* FindDollOwner() {
    World* w = World::Current();
    if (!w) return nullptr;
    bool inMain = ActiveSceneIndex() == static_cast<int>(Configs::SCENE_INDEX::MAIN);
    DollOwner* fallback = nullptr;
    for (DollOwner* o : w->FindObjectsOfType<DollOwner>()) {
        if (o->IsBattleOwner() != inMain) return o;
        if (!fallback) fallback = o;
    }
    return fallback;
}

}  // namespace pd::game
