/*
 * Ties a Device to the world's service list for as long as this object lives, so code holding only
 * the World can reach it.
 */
#pragma once
// The device services (vibration, reachability, language, links) of the running game.
#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace pd {

class DeviceService : public WorldService {
public:
    DeviceService(World& world, Device::Options options) : world_(world), device_(std::move(options)) {
        world_.AddService(this);
    }
    ~DeviceService() override { world_.RemoveService(this); }
    DeviceService(const DeviceService&) = delete;
    DeviceService& operator=(const DeviceService&) = delete;

    Device& device() { return device_; }
    // Null when no DeviceService is registered in this world, so callers must check.
    static Device* Of(const World& world) {
        DeviceService* s = world.GetService<DeviceService>();
        return s ? &s->device_ : nullptr;
    }

private:
    World& world_;
    Device device_;
};

}  // namespace pd
