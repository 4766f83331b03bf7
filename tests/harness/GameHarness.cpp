#include "tests/harness/GameHarness.h"

#include <cstdlib>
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
    world_ = std::make_unique<World>();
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
}

GameHarness::~GameHarness() {
    world_->Clear();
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
    float end = world_->time().time + seconds - options_.fixedDt * 0.5f;
    while (world_->time().time < end) Step();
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
