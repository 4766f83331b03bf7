/*
 * Assembles a running engine: the constructor builds the services around one world, registers
 * types and resource loaders, then starts rendering and the UI. Startup failures do not throw
 * here; the first is kept in error_ and construction carries on, so the owner has to check ok()
 * afterwards. Loaders hold raw pointers to the world, renderer and UI, which ties their use to the
 * host's lifetime.
 */
#include "engine/host/EngineHost.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/text/Font.h"

namespace pd {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterTweenTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
}

namespace {
void LogLine(const std::string& line) {
    Log::Info(line);
}
// The sound system speaks only of problems: a clip that will not load, no output.
void WarnLine(const std::string& line) {
    Log::Warning(line);
}

// A logger supplied by the caller wins; otherwise device lines go to the engine log rather than
// Device's std::clog fallback.
Device::Options WithLogger(Device::Options o) {
    if (!o.logger) o.logger = LogLine;
    return o;
}
}  // namespace

// For art authored at 1920 the limit is 1728: 1727 gives 17270 < 17280 and is true, 1728 gives
// equality and is false. The products are 64-bit so large heights cannot overflow, and an unknown
// screen height of 0 gives false.
bool ScreenShowsArtSmaller(int screenHeight, int authoredHeight) {
    // Under nine tenths: most pictures are then drawn small enough to read a smaller level.
    return screenHeight > 0 && static_cast<long long>(screenHeight) * 10 < 9LL * authoredHeight;
}

EngineHost::EngineHost(EngineOptions options)
    : options_(std::move(options)),
      settings_(SettingsStore::LevelLogger(&Log::Write)),
      store_(world_, settings_, options_.dataDir),
      device_(world_, WithLogger(options_.device)),
      audio_(world_, options_.audio, WarnLine),
      input_(world_),
      routines_(world_),
      tweens_(world_),
      resources_(world_, options_.resourcesDir) {
    RegisterEngineTypes();
    std::string err;
    if (!settings_.OpenInFolder(options_.dataDir, &err)) error_ = "settings store: " + err;
    world_.SetSceneLoader(Resources::SceneLoader());
    Resources::RegisterLoader(world_, "AnimatorController",
                              [w = &world_](const std::string& p, std::string& e) -> std::shared_ptr<void> {
                                  auto j = Resources::LoadJson(*w, p, &e);
                                  return j ? AnimatorController::FromJson(*j, e, p + ".json") : nullptr;
                              });
    StartRendering();
}

void EngineHost::StartRendering() {
    if (options_.graphics) {
        std::string err;
        context_ = GraphicsContext::Create(*options_.graphics, &err);
        if (!context_) {
            if (options_.graphicsRequired) {
                // An earlier settings store error is kept, so error() reports the first failure.
                if (error_.empty()) error_ = "graphics: " + err;
            } else {
                Log::Warning("no drawing surface, drawing nothing: " + err);
            }
        }
    }
    // A renderer is made even after a required surface failed, because renderer() dereferences the
    // pointer without a check.
    renderer_ = context_
                    ? std::make_unique<Renderer>(*context_, options_.resourcesDir)
                    : std::make_unique<Renderer>(options_.screenWidth, options_.screenHeight, options_.resourcesDir);
    renderer_->Attach(world_);
    if (options_.picturesAuthoredForHeight > 0)
        renderer_->Backend().SetLevelsWhenDecoded(
            ScreenShowsArtSmaller(renderer_->ScreenHeight(), options_.picturesAuthoredForHeight));
    for (const char* kind : {"Sprite", "Texture", "Material", "RenderTexture", "Shader"}) {
        std::string k = kind;
        // The loader outlives this loop pass, so it copies the kind name and the plain renderer
        // pointer instead of referring to the locals.
        Renderer* r = renderer_.get();
        Resources::RegisterLoader(
            world_, k, [r, k](const std::string& path, std::string& e) { return r->LoadResource(k, path, &e); });
    }
    ui_ = std::make_unique<UISystem>(world_);
    ui_->SetRenderer(renderer_.get());
    ui_->SetInput(&input_.input());
    UISystem* ui = ui_.get();
    Resources::RegisterLoader(
        world_, "Font", [ui](const std::string& path, std::string& e) { return ui->LoadResource("Font", path, &e); });
    if (!options_.defaultFont.empty()) {
        std::string err;
        // A default font that will not load is only a warning and leaves ok() unchanged.
        if (auto font = std::static_pointer_cast<Font>(ui_->LoadResource("Font", options_.defaultFont, &err)))
            ui_->SetDefaultFont(font);
        else Log::Warning("default font: " + err);
    }
}

EngineHost::~EngineHost() {
    // The objects go first, while every service they may call on still answers; the
    // services and the store then go in the reverse of their making.
    world_.Clear();
}

}  // namespace pd
