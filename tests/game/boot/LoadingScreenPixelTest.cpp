// The loading screen drawn headless through EGL: the bar fills along its curve, the star
// rides its end, and the splash covers the hand-over. Screenshots land in the build tree
// (tests/game/core/shots/) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/store/Png.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "tests/harness/StartedGame.h"

using namespace pd;
using namespace pd::game;

namespace {

struct Px {
    int r, g, b;
};

Px At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t i = static_cast<size_t>((y * width + x) * 4);
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

bool Near(Px a, Px b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Show(Px p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// The bar sits 560 canvas pixels below the centre: its fill (464 x 40) spans x 308..772
// and its back (500 x 76) x 290..790 on a 1080 x 1920 screen.
constexpr int kBarY = 1520;
constexpr int kFillLeft = 308, kFillWidth = 464;
constexpr int kBackLeft = 290;

class LoadingScreenPixelTest : public ::testing::Test {
protected:
    LoadingScreenPixelTest() : s(Options()) {}
    static pd::test::HarnessOptions Options() {
        pd::test::HarnessOptions o;
        o.gpu = true;
        return o;
    }
    void SetUp() override {
        if (!s.harness.hasGpu()) GTEST_SKIP() << "no headless GL here";
        auto fill = LoadPng(Resources::DefaultRoot() / "Art/ui/loading/bar_fill.png");
        auto back = LoadPng(Resources::DefaultRoot() / "Art/ui/loading/bar_back.png");
        if (!fill || !back) GTEST_SKIP() << "interface art not baked";
        fillArt = *fill;
        backArt = *back;
        std::string err;
        ASSERT_TRUE(s.Start({}, &err)) << err;
        std::filesystem::create_directories(kShots);
    }
    // What the bar's own pictures show at screen column x (alpha over the background is
    // ignored: both are opaque along the bar's middle row).
    Px FillArt(int x) { return At(fillArt.rgba, fillArt.width, x - kFillLeft, fillArt.height / 2); }
    Px BackArt(int x) { return At(backArt.rgba, backArt.width, x - kBackLeft, backArt.height / 2); }
    std::vector<uint8_t> Shot(const std::string& name) {
        std::string err;
        EXPECT_TRUE(s.renderer().SaveScreenshot(kShots / name, &err)) << err;
        std::vector<uint8_t> px;
        EXPECT_TRUE(s.renderer().ReadScreen(px));
        return px;
    }

    const std::filesystem::path kShots = std::filesystem::path(PD_SHOT_DIR);
    pd::test::StartedGame s;
    PngImage fillArt, backArt;
};

TEST_F(LoadingScreenPixelTest, BarAndStarAtOneAndFiveSeconds) {
    Loading* loading = GameManager::Instance()->loading();
    ASSERT_NE(loading, nullptr);
    const int w = s.renderer().ScreenWidth();
    ASSERT_EQ(w, 1080);

    s.harness.StepSeconds(1.0f);
    auto px1 = Shot("loading_1s.png");
    float p1 = loading->Progress(1.0f);
    int edge1 = kFillLeft + static_cast<int>(p1 * kFillWidth);
    // Filled left of the edge, the empty bar beyond the star.
    EXPECT_TRUE(Near(At(px1, w, kFillLeft + 10, kBarY), FillArt(kFillLeft + 10), 16))
        << Show(At(px1, w, kFillLeft + 10, kBarY));
    EXPECT_TRUE(Near(At(px1, w, 740, kBarY), BackArt(740), 16)) << Show(At(px1, w, 740, kBarY));
    EXPECT_FALSE(Near(At(px1, w, 740, kBarY), FillArt(740), 16));
    EXPECT_LT(edge1, 420);

    s.harness.StepSeconds(4.0f);
    auto px5 = Shot("loading_5s.png");
    float p5 = loading->Progress(5.0f);
    int edge5 = kFillLeft + static_cast<int>(p5 * kFillWidth);
    ASSERT_GT(edge5, 600);
    // The column that was empty at 1 s but is left of the star's glow now is filled.
    EXPECT_TRUE(Near(At(px5, w, 560, kBarY), FillArt(560), 16)) << Show(At(px5, w, 560, kBarY));
    EXPECT_FALSE(Near(At(px1, w, 560, kBarY), FillArt(560), 16)) << Show(At(px1, w, 560, kBarY));
    EXPECT_TRUE(Near(At(px5, w, 760, kBarY), BackArt(760), 16)) << Show(At(px5, w, 760, kBarY));
    // The star sits at its anchored place over the bar's end: warm gold, neither bar.
    int starX = 540 - 215 + static_cast<int>(430 * p5);
    Px star = At(px5, w, starX, kBarY + 10);
    EXPECT_GT(star.r, 200) << Show(star);
    EXPECT_GT(star.g, 150) << Show(star);
    EXPECT_FALSE(Near(star, FillArt(starX), 16)) << Show(star);
    EXPECT_FALSE(Near(star, BackArt(starX), 16)) << Show(star);
    EXPECT_LT(star.b, star.r - 40) << Show(star);

    // At 10.25 s the splash cover is half up over the full bar.
    s.harness.StepSeconds(5.25f);
    Shot("splash_10_25s.png");
}

}  // namespace
