#pragma once
// Owns the world and the engine's services for one run of the game.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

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
    std::unique_ptr<World> world_;
    SettingsStore settings_;
};

}  // namespace pd::app
