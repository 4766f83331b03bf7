#pragma once
// Boots real engine services on the fixed clock for tests: a temporary data folder with its
// settings store, silent sound, input that tests feed, and the log captured line by line.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/EngineHost.h"

namespace pd::test {

struct HarnessOptions {
    float fixedDt = 1.0f / 60.0f;
    bool offline = false;
    std::string lang = "en";
    std::filesystem::path dataDir;                // empty: a fresh temporary folder, removed afterwards
    int screenWidth = 1080, screenHeight = 1920;  // the null renderer's screen
    std::filesystem::path resourcesDir;           // empty: the build's resources folder
    bool gpu = false;  // draw for real through headless EGL (pixel tests); else the null renderer
    // Pictures kept at the size the game keeps them on this screen (benches); 0: whole.
    int picturesAuthoredForHeight = 0;
    // A required interface asked for without a provider fails the running test.
    bool requiredInterfacesFail = true;

    // Drawing for real on a screen of width x height (pixel tests, benches).
    static HarnessOptions Gpu(int width, int height) {
        HarnessOptions o;
        o.gpu = true;
        o.screenWidth = width;
        o.screenHeight = height;
        return o;
    }
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    EngineHost& host() { return *host_; }
    World& world() { return host_->world(); }
    SettingsStore& settings() { return host_->settings(); }
    Input& input() { return host_->input(); }
    AudioSystem& audio() { return host_->audio(); }
    Device& device() { return host_->device(); }
    Renderer& renderer() { return host_->renderer(); }
    UISystem& ui() { return host_->ui(); }
    // False when a gpu harness could not start EGL (the test should skip).
    bool hasGpu() const { return host_->graphics() != nullptr; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    float dt() const { return options_.fixedDt; }

    void Step(int frames = 1);
    // Steps the frames of `seconds` at the fixed step (game time may stand still meanwhile).
    void StepSeconds(float seconds);
    // Steps until the condition holds or the game-time budget runs out; true if it held.
    template <class Fn> bool StepUntil(Fn&& condition, float maxSeconds) {
        // A frame budget, not a game-time one: a paused game must not hang the test.
        long long left = static_cast<long long>(maxSeconds / options_.fixedDt) + 1;
        while (!condition()) {
            if (left-- <= 0) return false;
            Step();
        }
        return true;
    }

    // Touches in screen pixels, top-left origin, as the SDL source reports them.
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);
    // Down on one frame, up on the next.
    void Tap(float x, float y);

    // Everything logged since the harness started (or the last ClearLog).
    const std::vector<std::string>& logLines() const { return log_; }
    bool LogContains(const std::string& text) const;
    void ClearLog() { log_.clear(); }

    // Closes and reopens the settings store, as a restart of the game would.
    void ReopenSettings();

private:
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDir_ = false;
    std::vector<std::string> log_;
    int sink_ = 0;
    std::unique_ptr<EngineHost> host_;
};

}  // namespace pd::test
