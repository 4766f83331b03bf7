/*
 * Stateless helpers for the dressing room that answer from the world's services, the saved user
 * data and the active scene.
 */
#include "game/dressup/DressupServices.h"

#include "engine/core/World.h"
#include "game/core/Configs.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"

namespace pd::game {

bool PointerBlocked(const World& world) {
    UiHooks* ui = world.services().Require<UiHooks>();
    return (ui && ui->IsPopupShowing()) || Utils::IsOverUI(world);
}

void TrackOnce(const World& world, const std::string& eventName) {
    if (UserData::CheckUniqueKey(eventName)) return;
    // Stored before logging, so the event counts as seen even without an ads service.
    UserData::SetUniqueKey(eventName);
    if (AdsHooks* ads = world.services().Require<AdsHooks>()) ads->LogEvent(eventName);
}

int ActiveSceneIndex(World& world) {
    Scene* s = world.activeScene();
    return s ? s->buildIndex : -1;
}

DollOwner* FindDollOwner(World& world) {
    bool inMain = ActiveSceneIndex(world) == static_cast<int>(Configs::SCENE_INDEX::MAIN);
    DollOwner* fallback = nullptr;
    for (DollOwner* o : world.FindObjectsOfType<DollOwner>()) {
        // The main scene wants an owner that is not for battle, other scenes a battle one; without
        // a match the first found is used.
        if (o->IsBattleOwner() != inMain) return o;
        if (!fallback) fallback = o;
    }
    return fallback;
}

}  // namespace pd::game
