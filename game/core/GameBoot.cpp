/*
 * Registers the engine's and the game's types, binds the settings accessors to a host's store and
 * loads the boot scene. A Session comes before Boot: the scene's objects read their settings
 * through the binding it holds.
 */
#include "game/core/GameBoot.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/host/EngineHost.h"
#include "game/core/Configs.h"
#include "game/core/GameDesign.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"

#include "game/dollhouse/DollHouseTypes.h"
#include "game/dressup/DressupTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/rewards/RewardsTypes.h"
#include "game/story/StoryTypes.h"
#include "game/ui/UiTypes.h"

namespace pd::game {

void RegisterTypes() {
    // GameManager stands for the whole set: once it is found, the rest is taken as registered and
    // the call returns.
    if (TypeRegistry::Get().Find("GameManager")) return;
    // Engine types first: the game's fields name them.
    RegisterEngineTypes();
    Configs::RegisterEnums();
    UserData::RegisterType();
    SFXManager::RegisterType();
    Loading::RegisterType();
    GameDesign::RegisterType();
    GameManager::RegisterType();
    RegisterLocalizationTypes();
    RegisterUiTypes();
    RegisterDressupTypes();
    RegisterStoryTypes();
    RegisterRewardsTypes();
    RegisterDollHouseTypes();
}

// store_ is bound before the types are registered, and the binding lasts as long as the Session.
Session::Session(EngineHost& host) : store_(host.settings()) {
    RegisterTypes();
}

// error may be null; the result alone then tells of the failure.
bool Boot(World& world, std::string* error) {
    RegisterTypes();
    world.SetBuildList(kBuildList);
    world.SetSceneLoader(Resources::SceneLoader());
    std::string err;
    if (!world.LoadScene(static_cast<int>(Configs::SCENE_INDEX::LOAD), &err)) {
        if (error) *error = err;
        return false;
    }
    return true;
}

}  // namespace pd::game
