/*
 * Registers an AudioSystem with a World for as long as the service lives and advances its voices
 * at the end of each frame. Of finds it again from the world and gives null when none is
 * registered.
 */
#pragma once
// Keeps the sound system on the world's real clock and lets game code find it.
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace pd {

class AudioService : public WorldService {
public:
    AudioService(World& world, AudioSystem::Mode mode, AudioSystem::LogFn log = nullptr)
        : world_(world), audio_(mode, std::move(log)) {
        world_.AddService(this);
    }
    ~AudioService() override { world_.RemoveService(this); }
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    AudioSystem& audio() { return audio_; }
    void OnPhase(FramePhase p) override {
        // Unscaled, so slowing or stopping game time does not stretch the voices.
        if (p == FramePhase::EndOfFrame) audio_.Update(world_.time().unscaledDeltaTime);
    }
    static AudioSystem* Of(const World& world) {
        AudioService* s = world.GetService<AudioService>();
        return s ? &s->audio_ : nullptr;
    }

private:
    // Must outlive the service, whose destructor calls it.
    World& world_;
    AudioSystem audio_;
};

}  // namespace pd
