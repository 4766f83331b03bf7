#pragma once
// The settings store and the persistent data folder of the running game, found through
// the world by the game's persistence code.
#include <filesystem>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

namespace pd {

class StoreService : public WorldService {
public:
    StoreService(World& world, SettingsStore& store, std::filesystem::path dataFolder)
        : world_(world), store_(store), dataFolder_(std::move(dataFolder)) {
        world_.AddService(this);
    }
    ~StoreService() override {
        // The handler belongs to the game in this world; the store may outlive both.
        store_.SetWriteFailedHandler(nullptr);
        store_.SetWaitingHandler(nullptr);
        world_.RemoveService(this);
    }
    StoreService(const StoreService&) = delete;
    StoreService& operator=(const StoreService&) = delete;

    // Writes that met another program's lock get another try each frame.
    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::EndOfFrame) store_.Pump(world_.time().unscaledTime);
    }

    SettingsStore& store() { return store_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    static StoreService* Of(const World& world) { return world.GetService<StoreService>(); }

private:
    World& world_;
    SettingsStore& store_;
    std::filesystem::path dataFolder_;
};

}  // namespace pd
