// One small scene that uses every drawing feature at once, drawn headless for real:
// sorting layers, a culling mask, a render texture shown through the grey-fill shader,
// an interface panel with text in both languages and a coloured tail, a filled bar,
// particles and an animator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Dump.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Files.h"
#include "engine/store/Png.h"
#include "tests/harness/GameHarness.h"

namespace fs = std::filesystem;
using namespace pd;

namespace {

struct Rgba {
    int r, g, b, a;
};

// A resources folder of the build's shaders and fonts plus the sample's own files.
fs::path MakeSampleResources() {
    char tmpl[] = "/tmp/pd_sample_XXXXXX";
    fs::path root = mkdtemp(tmpl);
    fs::path build = PD_TEST_RESOURCES_DIR;
    for (const char* d : {"Shaders", "Fonts"})
        if (fs::exists(build / d)) fs::create_directory_symlink(build / d, root / d);
    fs::create_directories(root / "Sample");
    for (const char* f : {"SampleScene.json", "Bounce.json", "GreyPhoto.json", "Photo.json"})
        fs::copy_file(fs::path(PD_SAMPLE_DIR) / f, root / "Sample" / f);
    std::vector<std::uint8_t> white(16 * 16 * 4, 255);
    auto png = EncodePng(std::span<const std::uint8_t>(white.data(), white.size()), 16, 16);
    WriteFileAtomic(root / "Sample" / "white.png", std::span<const std::uint8_t>(png->data(), png->size()));
    return root;
}

class SampleScene : public ::testing::Test {
protected:
    void Boot(int w, int h) {
        resources_ = MakeSampleResources();
        test::HarnessOptions o;
        o.gpu = true;
        o.screenWidth = w;
        o.screenHeight = h;
        o.resourcesDir = resources_;
        h_ = std::make_unique<test::GameHarness>(o);
        if (!h_->hasGpu()) GTEST_SKIP() << "no headless GL here";
        h_->renderer().GetSortingLayers().SetOrder({"Back", "Default", "Front"});
        h_->world().SetBuildList({"Sample/SampleScene"});
        std::string err;
        ASSERT_TRUE(h_->world().LoadScene(0, &err)) << err;
        // The photo sprite shows what the photo camera draws.
        Camera* photo = h_->world().Find("PhotoCamera")->GetComponent<Camera>();
        auto* sr = h_->world().Find("Photo")->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(photo->targetTexture());
        ASSERT_TRUE(sr->sharedMaterial());
        sr->sharedMaterial()->SetTexture("_MainTex", photo->targetTexture());
    }
    void TearDown() override {
        h_.reset();
        std::error_code ec;
        fs::remove_all(resources_, ec);
    }
    void Grab() { ASSERT_TRUE(h_->renderer().ReadScreen(pixels_)); }
    Rgba At(int x, int y) const {
        int w = h_->renderer().ScreenWidth();
        size_t i = static_cast<size_t>((y * w + x) * 4);
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    // World point of the main camera (ortho size 10) to screen pixels, top-left origin.
    Rgba AtWorld(float x, float y) const {
        const float w = static_cast<float>(h_->renderer().ScreenWidth());
        const float h = static_cast<float>(h_->renderer().ScreenHeight());
        const float ppu = h / 20.0f;
        return At(static_cast<int>(w / 2 + x * ppu), static_cast<int>(h / 2 - y * ppu));
    }
    static bool Near(Rgba p, int r, int g, int b, int tol = 40) {
        return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
    }
    int CountIn(int x0, int y0, int x1, int y1, bool (*pred)(Rgba)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    fs::path resources_;
    std::unique_ptr<test::GameHarness> h_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

TEST_F(SampleScene, DrawsEveryFeatureWhereItBelongs) {
    Boot(1080, 1920);
    if (IsSkipped() || HasFatalFailure()) return;
    h_->StepSeconds(0.5f);
    Grab();
    // Sorting layers beat order in layer: Back (order 50) < Default (-50) < Front.
    EXPECT_TRUE(Near(AtWorld(-2.5f, 3), 255, 0, 0));
    EXPECT_TRUE(Near(AtWorld(-1.5f, 3), 0, 255, 0));
    EXPECT_TRUE(Near(AtWorld(0, 3), 0, 0, 255));
    // The main camera does not draw layer 6.
    EXPECT_TRUE(Near(AtWorld(4, 8), 0x2A, 0x1E, 0x33));
    // The photo: the render texture's left half in colour, its right half grey.
    EXPECT_TRUE(Near(AtWorld(-1.8f, -1.2f), 255, 212, 0));  // yellow background, coloured
    Rgba greyYellow = AtWorld(1.8f, -1.2f);
    EXPECT_TRUE(Near(greyYellow, greyYellow.r, greyYellow.r, greyYellow.r, 6));
    EXPECT_GT(greyYellow.r, 150);
    EXPECT_TRUE(Near(AtWorld(-0.5f, -3), 0, 0, 255));  // the blue subject, coloured
    Rgba greyBlue = AtWorld(0.5f, -3);
    EXPECT_TRUE(Near(greyBlue, greyBlue.r, greyBlue.r, greyBlue.r, 6));
    EXPECT_LT(greyBlue.r, 80);
    // The animator has lifted the orange block to y = -5 at half its clip.
    EXPECT_NEAR(h_->world().Find("Bouncer")->transform()->position().y, -5.0f, 0.05f);
    EXPECT_TRUE(Near(AtWorld(-3.5f, -5), 255, 136, 0));
    // Twelve motionless white particles sit on their emitter.
    EXPECT_TRUE(Near(AtWorld(3.5f, -7), 255, 255, 255));
    // Interface: the white panel with black text and a red tail; the bar half filled.
    EXPECT_TRUE(Near(At(45, 45), 255, 255, 255));
    EXPECT_GT(CountIn(40, 40, 440, 140, [](Rgba p) { return p.r > 200 && p.g < 90 && p.b < 90; }), 50);
    EXPECT_GT(CountIn(40, 140, 440, 240, [](Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; }), 200);
    EXPECT_TRUE(Near(At(300, 1840), 0, 255, 0));
    EXPECT_TRUE(Near(At(800, 1840), 0x2A, 0x1E, 0x33));
    // The dump gives each object's box in screen pixels, so a script knows where to tap.
    auto dump = nlohmann::json::parse(app::DumpScene(h_->world(), &h_->renderer(), 1080, 1920));
    EXPECT_EQ(dump["screen"], nlohmann::json::array({1080, 1920}));
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : dump["objects"]) byPath[o["path"].get<std::string>()] = o;
    auto panel = byPath["Sample/Canvas/Panel"]["screen"];
    ASSERT_TRUE(panel.is_array()) << dump.dump();
    EXPECT_NEAR(panel[0].get<float>(), 40, 1);
    EXPECT_NEAR(panel[1].get<float>(), 40, 1);
    EXPECT_NEAR(panel[2].get<float>(), 440, 1);
    EXPECT_NEAR(panel[3].get<float>(), 240, 1);
    auto front = byPath["Sample/Front"];
    EXPECT_EQ(front["components"], nlohmann::json::array({"SpriteRenderer"}));
    EXPECT_NEAR(front["screen"][0].get<float>(), 540 - 96, 2);  // x from -1 to 3 units
    EXPECT_NEAR(front["screen"][2].get<float>(), 540 + 3 * 96, 2);
    EXPECT_TRUE(byPath["Sample/PhotoSubject"]["screen"].is_null());  // no screen camera sees it
}

TEST_F(SampleScene, InterfaceScalesWithTheScreen) {
    Boot(540, 960);
    if (IsSkipped() || HasFatalFailure()) return;
    h_->Step(2);
    Grab();
    // Half the screen, half the canvas scale: the panel spans 20..220 x 20..120.
    EXPECT_TRUE(Near(At(25, 25), 255, 255, 255));
    EXPECT_TRUE(Near(At(230, 60), 0x2A, 0x1E, 0x33));
    EXPECT_TRUE(Near(At(150, 920), 0, 255, 0));
    EXPECT_TRUE(Near(At(400, 920), 0x2A, 0x1E, 0x33));
    // World drawing keeps its place relative to the screen.
    EXPECT_TRUE(Near(AtWorld(0, 3), 0, 0, 255));
}
