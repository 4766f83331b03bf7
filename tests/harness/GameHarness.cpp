#include "tests/harness/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTypes.h"
#include <stdexcept>

namespace pd::test {

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    Log::SetEcho(false);
    sink_ = Log::AddSink([this](LogLevel, const std::string& line) { log_.push_back(line); });
    if (options_.dataDir.empty()) {
        char tmpl[] = "/tmp/pd_test_XXXXXX";
        char* d = mkdtemp(tmpl);
        if (!d) throw std::runtime_error("cannot make a temporary folder");
        dataDir_ = d;
        ownsDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    std::string err;
    if (!settings_.OpenInFolder(dataDir_, &err)) throw std::runtime_error("settings store: " + err);
    RegisterPhysicsTypes();
    RegisterTweenTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    world_ = std::make_unique<World>();
    routines_ = std::make_unique<RoutineScheduler>(*world_);
    tweens_ = std::make_unique<TweenManager>(*world_);
    std::filesystem::path res = options_.resourcesDir.empty() ? std::filesystem::path(PD_TEST_RESOURCES_DIR)
                                                              : options_.resourcesDir;
    resources_ = std::make_unique<Resources>(*world_, res);
    world_->SetSceneLoader(Resources::SceneLoader());
    if (options_.gpu) {
        ContextOptions co;
        co.mode = RenderMode::Headless;
        co.width = options_.screenWidth;
        co.height = options_.screenHeight;
        std::string gerr;
        context_ = GraphicsContext::Create(co, &gerr);
        if (!context_) Log::Warning("harness: no headless GL: " + gerr);
    }
    renderer_ = context_ ? std::make_unique<Renderer>(*context_, res)
                         : std::make_unique<Renderer>(options_.screenWidth, options_.screenHeight, res);
    renderer_->Attach(*world_);
    for (const char* kind : {"Sprite", "Texture", "Material", "RenderTexture", "Shader"}) {
        std::string k = kind;
        Renderer* r = renderer_.get();
        Resources::RegisterLoader(*world_, k, [r, k](const std::string& path, std::string& e) {
            return r->LoadResource(k, path, &e);
        });
    }
    Resources::RegisterLoader(*world_, "AnimatorController", [w = world_.get()](const std::string& p, std::string& e) -> std::shared_ptr<void> {
        auto j = Resources::LoadJson(*w, p, &e);
        return j ? AnimatorController::FromJson(*j, e, p + ".json") : nullptr;
    });
    store_ = std::make_unique<StoreService>(*world_, settings_, dataDir_);
    Device::Options dev;
    dev.offline = options_.offline;
    dev.language = options_.lang;
    dev.useHaptics = false;
    dev.logger = [](const std::string& l) { Log::Info(l); };
    device_ = std::make_unique<DeviceService>(*world_, dev);
    audio_ = std::make_unique<AudioService>(*world_, AudioSystem::Mode::Silent,
                                            [](const std::string& l) { Log::Info(l); });
    input_ = std::make_unique<InputService>(*world_);
    ui_ = std::make_unique<UISystem>(*world_);
    ui_->SetRenderer(renderer_.get());
    ui_->SetInput(&input_->input());
    UISystem* ui = ui_.get();
    Resources::RegisterLoader(*world_, "Font", [ui](const std::string& path, std::string& e) {
        return ui->LoadResource("Font", path, &e);
    });
}

GameHarness::~GameHarness() {
    world_->Clear();
    ui_.reset();
    renderer_->Detach();
    renderer_.reset();
    context_.reset();
    resources_.reset();
    tweens_.reset();
    routines_.reset();
    input_.reset();
    audio_.reset();
    device_.reset();
    store_.reset();
    world_.reset();
    settings_.Close();
    Log::RemoveSink(sink_);
    Log::SetEcho(true);
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(options_.fixedDt);
}

void GameHarness::StepSeconds(float seconds) {
    // Counted in frames, so a paused game (time scale 0) still gets its frames.
    int frames = static_cast<int>(std::ceil(seconds / options_.fixedDt - 0.5f));
    Step(std::max(frames, 0));
}

void GameHarness::Press(float x, float y) { input().Push({PointerEventType::Down, x, y, kMousePointer}); }
void GameHarness::Move(float x, float y) { input().Push({PointerEventType::Move, x, y, kMousePointer}); }
void GameHarness::Release(float x, float y) { input().Push({PointerEventType::Up, x, y, kMousePointer}); }

void GameHarness::Tap(float x, float y) {
    Press(x, y);
    Step();
    Release(x, y);
    Step();
}

bool GameHarness::LogContains(const std::string& text) const {
    for (auto& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void GameHarness::ReopenSettings() {
    settings_.Close();
    std::string err;
    if (!settings_.OpenInFolder(dataDir_, &err)) throw std::runtime_error("settings store: " + err);
}

}  // namespace pd::test
