#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "app/Autoplay.h"
#include "app/Dump.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/store/Files.h"
#include "engine/ui/text/Font.h"
#include "game/ads/AdsBoot.h"
#include "game/core/GameBoot.h"
#include "platform/Options.h"
#include "platform/PlatformServices.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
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
    RegisterTweenTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    world_ = std::make_unique<World>();
    routines_ = std::make_unique<RoutineScheduler>(*world_);
    tweens_ = std::make_unique<TweenManager>(*world_);
    resources_ = std::make_unique<Resources>(*world_, resourcesDir_);
    world_->SetSceneLoader(Resources::SceneLoader());
    Resources::RegisterLoader("AnimatorController", [](const std::string& p, std::string& e) -> std::shared_ptr<void> {
        auto j = Resources::LoadJson(p, &e);
        return j ? AnimatorController::FromJson(*j, e, p + ".json") : nullptr;
    });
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

bool App::InitRendering() {
    ContextOptions co;
    co.mode = options_.noRender ? RenderMode::None : (options_.headless ? RenderMode::Headless : RenderMode::Window);
    co.width = options_.width;
    co.height = options_.height;
    std::string err;
    context_ = GraphicsContext::Create(co, &err);
    if (!context_) {
        Log::Error("graphics: " + err);
        return false;
    }
    renderer_ = std::make_unique<Renderer>(*context_, resourcesDir_);
    renderer_->Attach(*world_);
    for (const char* kind : {"Sprite", "Texture", "Material", "RenderTexture", "Shader"}) {
        std::string k = kind;
        Renderer* r = renderer_.get();
        Resources::RegisterLoader(k, [r, k](const std::string& path, std::string& e) {
            return r->LoadResource(k, path, &e);
        });
    }
    // After the input service, so controls read this frame's pointer.
    ui_ = std::make_unique<UISystem>(*world_);
    ui_->SetRenderer(renderer_.get());
    ui_->SetInput(&input_->input());
    UISystem* ui = ui_.get();
    Resources::RegisterLoader("Font", [ui](const std::string& path, std::string& e) {
        return ui->LoadResource("Font", path, &e);
    });
    // Labels made in code (test ads, the consent form) draw with the game's main font.
    std::string fontErr;
    if (auto font = std::static_pointer_cast<Font>(ui_->LoadResource("Font", "Fonts/Main", &fontErr)))
        ui_->SetDefaultFont(font);
    else
        Log::Warning("default font: " + fontErr);
    if (SDL_Window* win = context_->NativeWindow()) {
        sdlInput_ = std::make_unique<SdlInputSource>(input_->input(), win);
    }
    Log::Info("graphics: " + context_->Description() + " " + std::to_string(context_->Width()) + "x" +
              std::to_string(context_->Height()));
    return true;
}

bool App::PumpEvents() {
    if (!context_ || context_->Mode() != RenderMode::Window) return true;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        else if (e.type == SDL_WINDOWEVENT && sdk_ && sdk_->platform &&
                 (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
            sdk_->platform->SetAppFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            renderer_->SetScreenSize(context_->Width(), context_->Height());
        }
        if (sdlInput_) sdlInput_->HandleEvent(e);
    }
    return open;
}

void App::TakeTimedCaptures(bool final) {
    // Run time, not game time: a paused game (a consent form is up) still gets its captures.
    float now = world_->time().unscaledTime + 1e-4f;
    for (auto it = options_.screenshots.begin(); it != options_.screenshots.end();) {
        if (now >= it->time || final) {
            std::string err;
            if (!renderer_ || renderer_->IsNull()) Log::Warning("screenshot " + it->file + ": nothing is drawn with --no-render");
            else if (!renderer_->SaveScreenshot(it->file, &err)) Log::Error("screenshot " + it->file + ": " + err);
            else Log::Info("screenshot written to " + it->file);
            it = options_.screenshots.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = options_.dumps.begin(); it != options_.dumps.end();) {
        if (now >= it->time || final) {
            int w = renderer_ ? renderer_->ScreenWidth() : 0, h = renderer_ ? renderer_->ScreenHeight() : 0;
            std::string text = DumpScene(*world_, renderer_.get(), w, h);
            std::vector<std::uint8_t> bytes(text.begin(), text.end());
            std::string err;
            if (!WriteFileAtomic(it->file, bytes, &err)) Log::Error("dump " + it->file + ": " + err);
            it = options_.dumps.erase(it);
        } else {
            ++it;
        }
    }
}

bool App::InitGame() {
    platform::Options po;
    po.ads = options_.ads;
    po.adAutoclose = options_.adAutoclose;
    po.consent = options_.consent;
    po.remoteConfig = options_.remoteConfig;
    po.dataDir = dataDir_;
    po.offline = options_.offline;
    po.resourcesDir = resourcesDir_;
    po.settings = &settings_;
    po.device = &device_->device();
    std::string err;
    game::RegisterTypes();
    if (!game::Boot(*world_, &err)) {
        std::fprintf(stderr, "paperdoll: %s\n", err.c_str());
        Log::Error(err);
        return false;
    }
    // Into the boot scene, before its first frame; they keep themselves across scene loads.
    sdk_ = NimbrelSDK::Install(*world_, po);
    if (options_.autoplay) {
        std::uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
        int w = context_ ? context_->Width() : 1080, h = context_ ? context_->Height() : 1920;
        input_->input().AddSource(std::make_unique<Autoplayer>(*world_, renderer_.get(), w, h, seed));
        Log::Info("autoplay on, seed " + std::to_string(seed));
    }
    game::InstallAdControllers(*world_);
    return true;
}

int App::Run() {
    if (!Init()) return 1;
    if (!InitRendering()) return 1;
    if (!InitGame()) return 1;
    const bool fixed = options_.fixedDt > 0;
    const float dt = fixed ? options_.fixedDt : 1.0f / 60.0f;
    float runFor = options_.runFor;
    if (runFor < 0 && fixed) {
        // Headless without --run-for: run until the last capture asked for.
        runFor = 0;
        for (auto& s : options_.screenshots) runFor = std::max(runFor, s.time);
        for (auto& d : options_.dumps) runFor = std::max(runFor, d.time);
    }
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool open = true;
    while (open && !world_->quitRequested()) {
        open = PumpEvents();
        float step = dt;
        if (!fixed) {
            Uint64 nowTicks = SDL_GetPerformanceCounter();
            step = static_cast<float>(static_cast<double>(nowTicks - last) / static_cast<double>(freq));
            last = nowTicks;
        }
        world_->Frame(step);
        TakeTimedCaptures(false);
        if (runFor >= 0 && world_->time().unscaledTime + dt * 0.5f >= runFor) break;
        if (!fixed) {
            // Cap the window's loop at the frame-rate target.
            int target = world_->time().targetFrameRate;
            if (target > 0) {
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(freq);
                double budget = 1.0 / target;
                if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }
    TakeTimedCaptures(true);
    Log::Info("paperdoll quit after " + std::to_string(world_->time().frameCount) + " frames");
    return 0;
}

void App::Shutdown() {
    if (world_) world_->Clear();
    sdk_.reset();
    sdlInput_.reset();
    resources_.reset();
    ui_.reset();
    if (renderer_) renderer_->Detach();
    renderer_.reset();
    context_.reset();
    tweens_.reset();
    routines_.reset();
    input_.reset();
    audio_.reset();
    device_.reset();
    store_.reset();
    world_.reset();
    settings_.Close();
    Log::CloseFile();
}

}  // namespace pd::app
