#pragma once
// One run of the engine: the settings store, the world and every engine service, built in
// dependency order and torn down in the reverse order by the members themselves. The app and
// the test harness both start the engine through it.
//
//   EngineOptions o;
//   o.dataDir = folder;
//   o.resourcesDir = "resources";
//   EngineHost host(o);
//   if (!host.ok()) fail(host.error());
//   auto game = game::Start(host, startOptions);   // the game on top (game/boot)
//   while (...) host.world().Frame(dt);
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/input/InputService.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"

namespace pd {

struct EngineOptions {
    std::filesystem::path dataDir;       // an existing folder; the settings store lives in it
    std::filesystem::path resourcesDir;  // the baked resources
    // A real drawing surface (window or headless EGL); none: the null renderer on a screen
    // of screenWidth x screenHeight.
    std::optional<ContextOptions> graphics;
    // When the surface cannot be made: fail (true) or fall back to the null renderer.
    bool graphicsRequired = true;
    int screenWidth = 1080, screenHeight = 1920;
    AudioSystem::Mode audio = AudioSystem::Mode::Silent;
    Device::Options device;
    // Labels made in code draw with this font when set ("Fonts/Main").
    std::string defaultFont;
    // The screen height pictures from files are drawn for (0: not said). On a screen
    // clearly smaller, pictures get their smaller levels as they are decoded instead of the
    // first time one is drawn smaller (which would stall that frame).
    int picturesAuthoredForHeight = 0;
};

// True when a screen `screenHeight` tall draws art made for `authoredHeight` clearly smaller.
bool ScreenShowsArtSmaller(int screenHeight, int authoredHeight);

// Every type the engine modules put in the type registry, registered once.
void RegisterEngineTypes();

class EngineHost {
public:
    explicit EngineHost(EngineOptions options);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // False when a part could not start; error() says which, in one line.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const EngineOptions& options() const { return options_; }

    World& world() { return world_; }
    SettingsStore& settings() { return settings_; }
    Input& input() { return input_.input(); }
    AudioSystem& audio() { return audio_.audio(); }
    Device& device() { return device_.device(); }
    Renderer& renderer() { return *renderer_; }
    UISystem& ui() { return *ui_; }
    // Null with the null renderer.
    GraphicsContext* graphics() { return context_.get(); }

private:
    void StartRendering();

    EngineOptions options_;
    std::string error_;
    SettingsStore settings_;
    World world_;
    // Services join the world in this order, which is also the order they run in each phase
    // of the frame.
    StoreService store_;
    DeviceService device_;
    AudioService audio_;
    InputService input_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    Resources resources_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    // After the input service, so controls read this frame's pointer.
    std::unique_ptr<UISystem> ui_;
};

}  // namespace pd
