#pragma once
// Puts the pointer state into the world's frame: sources are read in the input phase, and
// game code finds the state through its world (InputService::Of(world())).
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace pd {

class InputService : public WorldService {
public:
    explicit InputService(World& world) : world_(world) { world_.AddService(this); }
    ~InputService() override { world_.RemoveService(this); }
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    Input& input() { return input_; }
    // Scripts replay on real time so a paused game (time scale 0) still gets its taps.
    void OnPhase(FramePhase p) override {
        if (p == FramePhase::Input) input_.BeginFrame(world_.time().unscaledTime);
    }
    // A world's input; null when none is installed.
    static Input* Of(const World& world) {
        InputService* s = world.GetService<InputService>();
        return s ? &s->input_ : nullptr;
    }

private:
    World& world_;
    Input input_;
};

}  // namespace pd
