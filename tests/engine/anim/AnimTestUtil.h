#pragma once
// A world on a fixed 1/64 s clock (exact in binary, so times add up without drift) with a
// null-backend renderer, and a resources folder holding the shaders and any test pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/store/Png.h"
#include "tests/util/LogCapture.h"

namespace animtest {

inline constexpr float kDt = 1.0f / 64.0f;

// Collects error and warning lines while alive.
using LogCapture = pd::test::LogCapture;

struct WorldFixture : ::testing::Test {
    std::filesystem::path res;
    std::unique_ptr<pd::World> world;
    std::unique_ptr<pd::Renderer> renderer;

    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/pd-anim-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // mkdtemp has replaced the X's in `tmpl` with the real name, so the path is only usable
        // from here on.
        res = tmpl;
        std::filesystem::copy(std::filesystem::path(PD_SOURCE_ASSETS) / "Shaders", res / "Shaders",
                              std::filesystem::copy_options::recursive);
        pd::RegisterAnimTypes();
        world = std::make_unique<pd::World>();
        renderer = std::make_unique<pd::Renderer>(90, 160, res);
        renderer->Attach(*world);
    }
    void TearDown() override {
        // `world` is null if SetUp stopped at a failed assertion. Otherwise the objects go while
        // the renderer is still there, and the renderer goes before the world it is attached to.
        if (world) world->Clear();
        renderer.reset();
        world.reset();
        // With an error code, a failed clean-up does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(res, ec);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(kDt);
    }
    float Now() const { return static_cast<float>(world->time().time); }

    // A small picture at <res>/<path>.png.
    void WritePicture(const std::string& path, int w, int h) {
        pd::PngImage img;
        img.width = w;
        img.height = h;
        // Every byte is 255, so the picture is opaque white.
        img.rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
        auto file = res / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::string err;
        ASSERT_TRUE(pd::SavePng(file, img, &err)) << err;
    }
};

// Malformed JSON throws from the parse; a well-formed but invalid controller fails the test and
// returns null.
inline std::shared_ptr<pd::AnimatorController> Controller(const std::string& text) {
    std::string err;
    auto c = pd::AnimatorController::FromJson(nlohmann::json::parse(text), err, "Anim/Test");
    EXPECT_TRUE(c) << err;
    return c;
}

}  // namespace animtest
