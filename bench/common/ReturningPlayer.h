#pragma once
// The returning player the benches that visit the doll house start as.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/store/Png.h"
#include "engine/store/SettingsStore.h"

namespace pd::bench {

// A player back after three chapters: level 4, some coins, three photographs.
inline bool SeedReturningPlayer(const std::filesystem::path& data) {
    std::filesystem::create_directories(data / "CaptureImage");
    {
        pd::SettingsStore store;
        if (!store.OpenInFolder(data)) return false;
        store.SetInt("CurrentLevel", 4);
        store.SetInt("Unlock_", 3);
        store.SetInt("Coin", 300);
        store.SetInt("IsFirstOpen", 1);
        store.SetInt("IsPlayed", 1);
    }
    for (int n = 0; n < 3; ++n) {
        pd::PngImage img;
        img.width = 720;
        img.height = 1080;
        img.rgba.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4,
                        static_cast<std::uint8_t>(120 + 40 * n));
        if (!pd::SavePng(data / "CaptureImage" / ("CameraScreenShot" + std::to_string(n) + ".png"), img)) return false;
    }
    return true;
}

}  // namespace pd::bench
