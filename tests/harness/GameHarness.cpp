/*
 * Builds an engine host around a data folder and a log sink, then lets a test drive it by hand.
 * Step advances the world by the fixed time step, and the pointer methods only queue events, which
 * take effect in the frames stepped afterwards. The sink is added before the host is built and
 * removed after it is destroyed, so lines from startup and shutdown are caught too.
 */
#include "tests/harness/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace pd::test {

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    Log::SetEcho(false);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
        log_.push_back(line);
        // A required interface nobody provides is a fault of the test's world or the game's.
        if (options_.requiredInterfacesFail && level == LogLevel::Error &&
            line.find(Services::kMissingText) != std::string::npos &&
            ::testing::UnitTest::GetInstance()->current_test_info())
            ADD_FAILURE() << line;
    });
    if (options_.dataDir.empty()) {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/pd_test_XXXXXX";
        char* d = mkdtemp(tmpl);
        if (!d) throw std::runtime_error("cannot make a temporary folder");
        dataDir_ = d;
        ownsDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    EngineOptions eo;
    eo.dataDir = dataDir_;
    eo.resourcesDir =
        options_.resourcesDir.empty() ? std::filesystem::path(PD_TEST_RESOURCES_DIR) : options_.resourcesDir;
    eo.screenWidth = options_.screenWidth;
    eo.screenHeight = options_.screenHeight;
    if (options_.gpu) {
        ContextOptions co;
        co.mode = RenderMode::Headless;
        co.width = options_.screenWidth;
        co.height = options_.screenHeight;
        eo.graphics = co;
        eo.graphicsRequired = false;  // the test skips without a GPU
    }
    eo.picturesAuthoredForHeight = options_.picturesAuthoredForHeight;
    eo.device.offline = options_.offline;
    eo.device.language = options_.lang;
    eo.device.useHaptics = false;
    host_ = std::make_unique<EngineHost>(eo);
    if (!host_->ok()) throw std::runtime_error(host_->error());
}

// The host goes first because it uses both the sink and the folder. A folder given by the caller
// is kept, and the error code keeps a failed removal from throwing out of the destructor.
GameHarness::~GameHarness() {
    host_.reset();
    Log::RemoveSink(sink_);
    Log::SetEcho(true);
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) world().Frame(options_.fixedDt);
}

// Rounds to the nearest frame: 1 s gives 60 even if the division lands slightly above it, where a
// plain ceil would give 61.
void GameHarness::StepSeconds(float seconds) {
    // Counted in frames, so a paused game (time scale 0) still gets its frames.
    int frames = static_cast<int>(std::ceil(seconds / options_.fixedDt - 0.5f));
    Step(std::max(frames, 0));
}

void GameHarness::Press(float x, float y) {
    input().Push({PointerEventType::Down, x, y, kMousePointer});
}
void GameHarness::Move(float x, float y) {
    input().Push({PointerEventType::Move, x, y, kMousePointer});
}
void GameHarness::Release(float x, float y) {
    input().Push({PointerEventType::Up, x, y, kMousePointer});
}

void GameHarness::Tap(float x, float y) {
    Press(x, y);
    // The frame in between lets the game see the press before the release arrives.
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
    settings().Close();
    std::string err;
    if (!settings().OpenInFolder(dataDir_, &err)) throw std::runtime_error("settings store: " + err);
}

}  // namespace pd::test
