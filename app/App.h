#pragma once
// Owns the world and the engine's services for one run of the game.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"
#include "game/core/UserData.h"
#include "game/sdk/Install.h"
#include "engine/device/DeviceService.h"
#include "engine/input/InputService.h"
#include "engine/input/SdlInputSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreService.h"

namespace pd::app {

class App {
public:
    explicit App(Options options);
    ~App();
    // Runs until the window closes or --run-for is reached; returns the exit status.
    int Run();

private:
    bool Init();
    bool InitRendering();
    bool InitGame();
    void Shutdown();
    // Window events; false when the player closed the window.
    bool PumpEvents();
    // Screenshots and dumps whose time has come.
    void TakeTimedCaptures(bool final);

    Options options_;
    std::string dataDir_;
    std::string resourcesDir_;
    SettingsStore settings_{SettingsStore::LevelLogger(&Log::Write)};
    std::unique_ptr<World> world_;
    std::unique_ptr<StoreService> store_;
    std::unique_ptr<DeviceService> device_;
    std::unique_ptr<AudioService> audio_;
    std::unique_ptr<InputService> input_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<SdlInputSource> sdlInput_;
    std::unique_ptr<game::UserData::StoreBinding> userData_;
    std::unique_ptr<NimbrelSDK::Runtime> sdk_;
    int failedCaptures_ = 0;
};

}  // namespace pd::app
