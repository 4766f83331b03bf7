/*
 * Brings the game up on an engine host and takes it down again. Start builds the Game first, so
 * types and settings accessors are ready, then loads the boot scene, checks it for a GameManager
 * and joins the phone's services last. A failure on the way returns null, and the Game already
 * made is destroyed, which clears the world.
 */
#include "game/boot/GameBoot.h"

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/host/EngineHost.h"
#include "game/battle/BattleTypes.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/Session.h"
#include "game/dollhouse/DollHouseTypes.h"
#include "game/dressup/DressupTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/rewards/RewardsTypes.h"
#include "game/sdk/Install.h"
#include "game/story/StoryTypes.h"
#include "game/ui/UiTypes.h"

namespace pd::game {

void RegisterTypes() {
    RegisterCoreTypes();
    RegisterLocalizationTypes();
    RegisterUiTypes();
    RegisterDressupTypes();
    RegisterStoryTypes();
    RegisterRewardsTypes();
    RegisterDollHouseTypes();
    RegisterBattleTypes();
}

Game::Game(EngineHost& host) : host_(host), session_(host) {
    RegisterTypes();
}

// Members are destroyed after this body, so session_ keeps the settings store bound while the
// world's objects and then the SDK go. The host must still be alive here.
Game::~Game() {
    host_.world().Clear();
    sdk_.reset();
}

std::unique_ptr<Game> Start(EngineHost& host, const StartOptions& options, std::string* error) {
    auto game = std::make_unique<Game>(host);
    if (!options.bootScene) return game;
    World& world = host.world();
    // The list goes in before LoadScene, which takes an index into it: LOAD is 0, so "Scenes/Boot"
    // is loaded.
    world.SetBuildList(kBuildList);
    world.SetSceneLoader(Resources::SceneLoader());
    std::string err;
    if (!world.LoadScene(static_cast<int>(Configs::SCENE_INDEX::LOAD), &err)) {
        if (error) *error = err;
        return nullptr;
    }
    // Everything after the boot scene hangs off its game manager: without one the game would
    // show a blank screen and never say why.
    if (!world.FindObjectOfType<GameManager>(true)) {
        if (error)
            *error = (Resources::Root(world) / (kBuildList[static_cast<size_t>(Configs::SCENE_INDEX::LOAD)] + ".json"))
                         .string() +
                     ": the boot scene has no GameManager; the game cannot start";
        return nullptr;
    }
    if (options.services) {
        // Into the boot scene, before its first frame; they keep themselves across scene loads.
        platform::Options po = *options.services;
        // po is a copy, so filling in the host's store and device leaves the caller's options
        // unchanged.
        if (!po.settings) po.settings = &host.settings();
        if (!po.device) po.device = &host.device();
        game->sdk_ = NimbrelSDK::Install(world, po);
        game->ads_ = InstallAdControllers(world);
    }
    return game;
}

}  // namespace pd::game
