/*
 * Puts a test's pictures and shaders on disk, builds a world with a renderer over that folder, and
 * reads colours back from the finished frame. A test writes its pictures through TempResources,
 * then calls StartGl or StartNull, because the camera and sprite helpers need the world and
 * renderer those create. A sprite's pixels go from its PNG through LoadSprite and the renderer to
 * Screen, where PixelAt picks one out and Near compares it.
 */
#pragma once
// Shared set-up for the drawing tests: a throw-away resources folder holding the game's
// shaders and whatever pictures a test writes, a world, and (for pixel tests) a headless
// GL context that skips the test when EGL cannot start here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Png.h"
#include "tests/util/LogCapture.h"

namespace pdtest {

class TempResources {
public:
    TempResources() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/pd-render-XXXXXX";
        // mkdtemp replaces the six X characters in place, so tmpl must be writable and holds the
        // real folder name afterwards.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
        std::filesystem::copy(std::filesystem::path(PD_SOURCE_ASSETS) / "Shaders", path_ / "Shaders",
                              std::filesystem::copy_options::recursive);
    }
    ~TempResources() {
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    // A picture of one colour at <resources>/<rp>.png.
    void WriteSolid(const std::string& rp, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a = 255) const {
        pd::PngImage img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w * h * 4));
        for (int i = 0; i < w * h; ++i) {
            img.rgba[static_cast<std::size_t>(i * 4 + 0)] = r;
            img.rgba[static_cast<std::size_t>(i * 4 + 1)] = g;
            img.rgba[static_cast<std::size_t>(i * 4 + 2)] = b;
            img.rgba[static_cast<std::size_t>(i * 4 + 3)] = a;
        }
        Write(rp, img);
    }
    // rp may name subfolders: Art/red becomes Art/red.png, with Art made first. A failed assertion
    // leaves this method only, and the calling test runs on.
    void Write(const std::string& rp, const pd::PngImage& img) const {
        auto file = path_ / (rp + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::string err;
        ASSERT_TRUE(pd::SavePng(file, img, &err)) << err;
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

private:
    std::filesystem::path path_;
};

// Collects error and warning lines while alive.
using LogCapture = pd::test::LogCapture;

struct Rgba {
    int r, g, b, a;
};

// There is no bounds check, so x and y must lie inside the picture. In a 90-wide buffer (3, 2)
// starts at byte (2 * 90 + 3) * 4 = 732.
inline Rgba PixelAt(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// Channels are judged one by one and the limit is included: by default 250 matches 253 but not
// 254.
inline bool Near(Rgba p, Rgba q, int tol = 3) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol &&
           std::abs(p.a - q.a) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, Rgba p) {
    return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// A world with an attached renderer and helpers to build a small 2D scene.
struct SceneFixture : ::testing::Test {
    TempResources res;
    std::unique_ptr<pd::GraphicsContext> context;
    std::unique_ptr<pd::World> world;
    std::unique_ptr<pd::Renderer> renderer;

    // Headless GL of the given size; skips the test where EGL is not available.
    void StartGl(int w = 90, int h = 160) {
        pd::ContextOptions o;
        o.mode = pd::RenderMode::Headless;
        o.width = w;
        o.height = h;
        std::string err;
        context = pd::GraphicsContext::Create(o, &err);
        // GTEST_SKIP leaves this method only, with world and renderer still null, so the test
        // itself must return before using them.
        if (!context) GTEST_SKIP() << "no headless GL here: " << err;
        world = std::make_unique<pd::World>();
        renderer = std::make_unique<pd::Renderer>(*context, res.path());
        renderer->Attach(*world);
    }
    void StartNull(int w = 90, int h = 160) {
        world = std::make_unique<pd::World>();
        renderer = std::make_unique<pd::Renderer>(w, h, res.path());
        renderer->Attach(*world);
    }
    // The world is cleared while its renderer still exists, and the context goes last because the
    // GL renderer was built on it. A skipped test has no world, hence the check.
    void TearDown() override {
        if (world) world->Clear();
        renderer.reset();
        world.reset();
        context.reset();
    }

    // Orthographic camera at z = -10 showing 10 units of height.
    pd::Camera* MakeCamera(const std::string& name = "Camera", pd::Color bg = {0, 0, 1, 1}) {
        auto* go = world->CreateGameObject(name);
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<pd::Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(5);
        cam->SetBackgroundColor(bg);
        return cam;
    }
    pd::SpriteRenderer* MakeSprite(const std::string& rp, pd::Vec3 pos, int layer = 0) {
        auto* go = world->CreateGameObject(rp);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        auto* sr = go->AddComponent<pd::SpriteRenderer>();
        sr->SetSprite(renderer->LoadSprite(rp));
        return sr;
    }
    std::vector<std::uint8_t> Screen() {
        std::vector<std::uint8_t> px;
        // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failed
        // read the test goes on with whatever px holds.
        EXPECT_TRUE(renderer->ReadScreen(px));
        return px;
    }
};

}  // namespace pdtest
