#include "app/App.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/store/DataFolder.h"

#ifndef PD_DEFAULT_RESOURCES
#define PD_DEFAULT_RESOURCES "resources"
#endif

namespace pd::app {

App::App(Options options) : options_(std::move(options)) {}
App::~App() { Shutdown(); }

bool App::Init() {
    std::string err;
    auto folder = OpenDataFolder(options_.dataDir, &err);
    if (!folder) {
        std::fprintf(stderr, "paperdoll: data folder: %s\n", err.c_str());
        return false;
    }
    dataDir_ = folder->string();
    std::string logPath = options_.logFile.empty() ? (*folder / "paperdoll.log").string() : options_.logFile;
    if (!Log::OpenFile(logPath)) Log::Warning("cannot open the log file " + logPath);

    resourcesDir_ = options_.resourcesDir.empty() ? PD_DEFAULT_RESOURCES : options_.resourcesDir;
    if (!std::filesystem::is_directory(resourcesDir_)) {
        Log::Error("resources folder " + resourcesDir_ + " is missing");
        return false;
    }
    if (options_.seed) Random::Seed(*options_.seed);

    if (!settings_.OpenInFolder(*folder, &err)) {
        Log::Error("settings store: " + err);
        return false;
    }
    RegisterPhysicsTypes();
    world_ = std::make_unique<World>();
    resources_ = std::make_unique<Resources>(*world_, resourcesDir_);
    world_->SetSceneLoader(Resources::SceneLoader());
    auto logLine = [](const std::string& line) { Log::Info(line); };
    store_ = std::make_unique<StoreService>(*world_, settings_, *folder);
    Device::Options dev;
    dev.offline = options_.offline;
    dev.language = options_.lang;
    dev.useHaptics = !options_.headless && !options_.noRender;
    dev.logger = logLine;
    device_ = std::make_unique<DeviceService>(*world_, dev);
    bool windowed = !options_.headless && !options_.noRender;
    audio_ = std::make_unique<AudioService>(*world_, windowed ? AudioSystem::Mode::Device : AudioSystem::Mode::Silent,
                                            logLine);
    input_ = std::make_unique<InputService>(*world_);
    if (!options_.inputFile.empty()) {
        auto script = std::make_unique<ScriptedInputSource>([](const std::string& l) { Log::Warning(l); });
        if (!script->LoadFile(options_.inputFile)) {
            Log::Error("input script " + options_.inputFile + " cannot be read");
            return false;
        }
        input_->input().AddSource(std::move(script));
    }
    Log::Info("paperdoll started; data folder " + dataDir_);
    return true;
}

int App::Run() {
    if (!Init()) return 1;
    const float dt = options_.fixedDt > 0 ? options_.fixedDt : 1.0f / 60.0f;
    while (!world_->quitRequested()) {
        world_->Frame(dt);
        if (options_.runFor >= 0 && world_->time().time + dt * 0.5f >= options_.runFor) break;
        if (options_.runFor < 0 && options_.headless) break;  // nothing to wait for yet
    }
    Log::Info("paperdoll quit after " + std::to_string(world_->time().frameCount) + " frames");
    return 0;
}

void App::Shutdown() {
    if (world_) world_->Clear();
    resources_.reset();
    input_.reset();
    audio_.reset();
    device_.reset();
    store_.reset();
    world_.reset();
    settings_.Close();
    Log::CloseFile();
}

}  // namespace pd::app
