/*
 * Gives the game hooks their defaults: pausing sets the running context's time scale, a toast is
 * just logged, a splash calls back at once. Hooks picks the world's registered service, else one
 * shared fallback.
 */
#include "game/core/hooks/SdkHooks.h"

#include "engine/core/World.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKContext.h"

namespace NimbrelSDK {

void IGameHooks::PauseGame(bool isPause) {
    if (SDKContext* ctx = SDKContext::Running()) ctx->world().time().timeScale = isPause ? 0.0f : 1.0f;
}

void IGameHooks::ShowToast(const std::string& message) {
    NB_Utils::Log("Toast: " + message);
}

void IGameHooks::ShowSplash(bool, std::function<void()> callBack) {
    if (callBack) callBack();
}

IGameHooks& Hooks(const pd::World& world) {
    static IGameHooks fallback;  // stateless: safe to share
    if (IGameHooks* h = world.services().Find<IGameHooks>()) return *h;
    return fallback;
}

}  // namespace NimbrelSDK
