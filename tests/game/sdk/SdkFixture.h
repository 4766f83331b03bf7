/*
 * Runs the SDK in a world of its own and reads back what it wrote and logged. Boot builds the
 * world, the hooks and the runtime, and Step drives the frames; Lines, Names and Count then read
 * files from the data folder. A second Boot replaces the world but keeps the folder, so stored
 * values carry over as between launches. Boot has to come before Step and the accessors, which use
 * the pointers it fills.
 */
#pragma once
// A world with the SDK installed in a fresh data folder, stepped on the fixed clock, with
// hooks standing in for the game manager and the interface manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/store/Json.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "game/core/hooks/SdkHooks.h"
#include "game/sdk/Install.h"
#include "game/sdk/SDKContext.h"
#include "platform/PlatformServices.h"

#ifndef PD_TEST_ASSETS
// Used unless the build defines its own path; relative, so it depends on the working directory.
#define PD_TEST_ASSETS "assets"
#endif

// Answers from plain fields that a test sets and records the calls it gets.
class FakeHooks : public NimbrelSDK::IGameHooks {
public:
    bool loading = false;
    int doneLoading = 0;
    bool home = true, showMrec = true, dollHouse = false;
    int remoteFetched = 0;
    std::function<void()> onRemoteFetched;  // what the game manager does with the event
    std::vector<std::string> toasts;
    std::vector<bool> splashCalls;
    bool splashShown = false;
    bool paused = false;

    bool IsLoading() override { return loading; }
    void DoneLoading() override {
        // Only the change from loading to done counts, so repeated calls do not raise doneLoading.
        if (!loading) return;
        loading = false;
        ++doneLoading;
    }
    bool IsHome() override { return home; }
    bool IsShowMrec() override { return showMrec; }
    bool IsShowDollHouse() override { return dollHouse; }
    void PauseGame(bool isPause) override {
        paused = isPause;
        // Passed on to the base so that its own handling of a pause still runs.
        IGameHooks::PauseGame(isPause);
    }
    void OnRemoteFetched() override {
        ++remoteFetched;
        if (onRemoteFetched) onRemoteFetched();
    }
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    void ShowSplash(bool isEnable, std::function<void()> callBack) override {
        splashCalls.push_back(isEnable);
        splashShown = isEnable;
        // Called at once, with no transition to wait for; the check is needed because calling an
        // empty function throws.
        if (callBack) callBack();
    }
    bool IsShowSplash() override { return splashShown; }
};

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pd::Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "pd-sdk-XXXXXX").string();
        // Replaces the X's inside the string itself, so dir_ may be set only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Lines logged while no world exists get time 0. The sink holds this, so it must be
        // removed before the fixture goes.
        sink_ = pd::Log::AddSink([this](pd::LogLevel level, const std::string& line) {
            logs_.push_back({world_ ? static_cast<float>(world_->time().time) : 0.0f, level, line});
        });
    }
    void TearDown() override {
        // First, so that lines logged while shutting down still reach the sink and the SDK is gone
        // before its folder is deleted.
        Shutdown();
        pd::Log::RemoveSink(sink_);
        std::error_code ec;
        // With an error code a failed removal does not throw out of the teardown.
        std::filesystem::remove_all(dir_, ec);
    }

    // A launch of the app: a new world with the SDK (the data folder is kept).
    void Boot(pd::platform::Options o = {}) {
        Shutdown();
        world_ = std::make_unique<pd::World>();
        if (withUi_) {
            // Input first: the interface follows it in the same input phase.
            input_ = std::make_unique<pd::InputService>(*world_);
            ui_ = std::make_unique<pd::UISystem>(*world_);
            ui_->SetScreenSize(1080, 1920);
        }
        hooks_ = std::make_shared<FakeHooks>();
        o.dataDir = dir_.string();
        o.resourcesDir = PD_TEST_ASSETS;
        // A consent set by the test wins. If defaultConsent_ is empty as well, it stays empty and
        // the form is asked.
        if (o.consent.empty()) o.consent = defaultConsent_;
        options_ = o;
        rt_ = NimbrelSDK::Install(*world_, o, hooks_);
    }
    // The world is cleared while the runtime, interface and input still exist, and is itself
    // released last because they were built on it. Safe to repeat: Boot calls it before the first
    // world exists, and TearDown again. The hooks stay readable until the next Boot.
    virtual void Shutdown() {
        if (world_) world_->Clear();
        rt_.reset();
        ui_.reset();
        ReleaseWorldServices();
        input_.reset();
        world_.reset();
    }

    // Services a test keeps of its own, released before the world goes.
    virtual void ReleaseWorldServices() {}

    void Step(double seconds, float dt = 1.0f / 60) {
        // Rounds to the nearest whole frame: 0.5 s at 1/60 gives 30 frames, where plain truncation
        // could lose one to rounding error.
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) world_->Frame(dt);
    }

    pd::platform::PlatformServices& platform() { return *rt_->platform; }
    pd::SettingsStore& store() { return rt_->platform->settings(); }
    NimbrelSDK::SDKContext& context() { return *rt_->context; }

    // A missing file gives an empty list, and lines that do not parse are left out.
    std::vector<pd::Json> Lines(const std::string& file) const {
        std::vector<pd::Json> out;
        std::ifstream in(dir_ / file);
        for (std::string line; std::getline(in, line);)
            if (auto j = pd::JsonParse(line)) out.push_back(*j);
        return out;
    }
    std::vector<std::string> Names(const std::string& file) const {
        std::vector<std::string> out;
        for (auto& j : Lines(file)) out.push_back(j["name"].get<std::string>());
        return out;
    }
    int Count(const std::string& file, const std::string& name) const {
        int n = 0;
        for (auto& s : Names(file)) n += s == name;
        return n;
    }
    // Boot does not clear the log, so a match may come from an earlier launch in the same test.
    bool Logged(const std::string& text) const {
        for (auto& l : logs_)
            if (l.line.find(text) != std::string::npos) return true;
        return false;
    }
    // Game times of the log lines holding the text.
    std::vector<float> LogTimes(const std::string& text) const {
        std::vector<float> out;
        for (auto& l : logs_)
            if (l.line.find(text) != std::string::npos) out.push_back(l.time);
        return out;
    }

    struct LogLine {
        float time;
        pd::LogLevel level;
        std::string line;
    };
    std::filesystem::path dir_;
    std::unique_ptr<pd::World> world_;
    std::shared_ptr<FakeHooks> hooks_;
    std::unique_ptr<NimbrelSDK::Runtime> rt_;
    bool withUi_ = false;  // an interface and pointer input in the world
    std::unique_ptr<pd::InputService> input_;
    std::unique_ptr<pd::UISystem> ui_;
    pd::platform::Options options_;
    std::string defaultConsent_ = "accept";  // "" = ask with the form
    std::vector<LogLine> logs_;
    int sink_ = 0;
};
