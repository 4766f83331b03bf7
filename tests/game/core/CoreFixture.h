#pragma once
// The game's tests run on the harness (store, device, silent sound, input, routines, tweens,
// resources, renderer, interface, captured log); here are the stand-ins they share.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/Png.h"
#include "game/core/GameBoot.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/StoryHooks.h"
#include "game/core/UiHooks.h"
#include "game/core/UserData.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

// Records what the core asked of the interface manager; the splash fades take `fade`
// seconds of game time (0: at once).
class FakeUi : public Component, public game::UiHooks {
    PD_COMPONENT(FakeUi)
public:
    float fade = 0.5f;
    int splashIn = 0, splashOut = 0, connectionViews = 0, coinUpdates = 0, toasts = 0;
    bool enabled = false, buildHome = true, showSplash = false, blockConnection = false;

    void ShowSplash(bool isEnable, std::function<void()> callBack) override {
        showSplash = isEnable;
        (isEnable ? splashIn : splashOut)++;
        pending_.push_back({fade, std::move(callBack)});
    }
    bool IsShowSplash() const override { return showSplash; }
    void ShowConnectionView() override {
        ++connectionViews;
        blockConnection = true;
    }
    bool IsBlockConnection() const override { return blockConnection; }
    void UpdateCoin() override { ++coinUpdates; }
    void SetActiveBtnBuildHome(bool isActive) override { buildHome = isActive; }
    void SetActiveButtonDaily(bool) override {}
    void EnableSetting(bool) override {}
    void EnableTextCoin(bool) override {}
    void SetEnable(bool isEnable) override { enabled = isEnable; }
    void ShowToast(const std::string&) override { ++toasts; }
    bool IsPopupShowing() const override { return false; }
    void ShowUnlockView(std::shared_ptr<Sprite>, std::function<void()>) override {}
    void SetActiveTag(bool) override {}

protected:
    void Update() override {
        float dt = world().time().deltaTime;
        std::vector<std::function<void()>> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            it->left -= dt;
            if (it->left <= 1e-4f) {
                due.push_back(std::move(it->fn));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& fn : due)
            if (fn) fn();
    }

private:
    struct Pending {
        float left;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
};

class FakeStory : public Component, public game::StoryHooks {
    PD_COMPONENT(FakeStory)
public:
    int selectModel = 0;
    void ShowSelectModel() override { ++selectModel; }
};

// Writes a 16-bit mono PCM WAV of silence lasting exactly `seconds`.
inline void WriteWav(const std::filesystem::path& path, double seconds, int rate = 22050) {
    std::filesystem::create_directories(path.parent_path());
    uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
    uint32_t dataBytes = frames * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    std::vector<char> zeros(dataBytes, 0);
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// A solid picture of the given size as a PNG file.
inline void WritePng(const std::filesystem::path& path, int w, int h) {
    std::filesystem::create_directories(path.parent_path());
    PngImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    ASSERT_TRUE(SavePng(path, img));
}

// The harness's real services with the game's types registered.
class CoreServices {
public:
    explicit CoreServices(HarnessOptions o = {}) : harness(std::move(o)) {}

    World& world() { return harness.world(); }
    SettingsStore& settings() { return harness.settings(); }
    Renderer& renderer() { return harness.renderer(); }

    GameHarness harness;
    game::Session session{harness.host()};
};

}  // namespace pd::test
