/*
 * Points the progress accessors at the host's settings store first, then fills the type registry
 * with the engine's types, the core's and the caller's, in that order.
 */
#include "game/core/Session.h"

#include "engine/core/Reflect.h"
#include "engine/host/EngineHost.h"
#include "game/core/Configs.h"
#include "game/core/GameDesign.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/core/SFXManager.h"

namespace pd::game {

void RegisterCoreTypes() {
    // GameManager is registered last below, so finding it means an earlier call went through the
    // whole list.
    if (TypeRegistry::Get().Find("GameManager")) return;
    // Engine types first: the game's fields name them.
    RegisterEngineTypes();
    Configs::RegisterEnums();
    UserData::RegisterType();
    SFXManager::RegisterType();
    Loading::RegisterType();
    GameDesign::RegisterType();
    GameManager::RegisterType();
}

Session::Session(EngineHost& host, void (*registerTypes)()) : store_(host.settings()) {
    RegisterCoreTypes();
    if (registerTypes) registerTypes();
}

}  // namespace pd::game
