#pragma once
// The game's tests run on the harness (store, device, silent sound, input, routines, tweens,
// resources, renderer, interface, captured log) with the game's session on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/Png.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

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
    img.rgba.assign(static_cast<size_t>(w * h * 4), 200);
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
