#include "app/App.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

    world_ = std::make_unique<World>();
    if (!settings_.OpenInFolder(*folder, &err)) {
        Log::Error("settings store: " + err);
        return false;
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
    world_.reset();
    settings_.Close();
    Log::CloseFile();
}

}  // namespace pd::app
