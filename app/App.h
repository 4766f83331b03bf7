#pragma once
// Owns the world and the engine's services for one run of the game.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/input/InputService.h"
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
    void Shutdown();

    Options options_;
    std::string dataDir_;
    std::string resourcesDir_;
    SettingsStore settings_;
    std::unique_ptr<World> world_;
    std::unique_ptr<StoreService> store_;
    std::unique_ptr<DeviceService> device_;
    std::unique_ptr<AudioService> audio_;
    std::unique_ptr<InputService> input_;
    std::unique_ptr<Resources> resources_;
};

}  // namespace pd::app
