// The split background's halves draw the look their shaders define, as plain quads cut to
// each side: at every split position, line width and slide, each pixel matches what the
// halves' own shaders draw, except where the shader's picture itself changes colour, there by
// at most a pixel (the rasteriser and the shader round a slanted edge differently).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/BattleViews.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {
namespace {

constexpr int kW = 120, kH = 160;

class BgSplitDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.hasGpu()) GTEST_SKIP() << "no EGL here";
        game::BgSplit::RegisterType();
        auto* cam = h.world().CreateGameObject("Camera")->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 0, -10});
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(5);
        cam->SetBackgroundColor({0, 1, 0, 1});
        const std::uint8_t colours[2][3] = {{230, 40, 60}, {40, 60, 230}};
        for (int side = 0; side < 2; ++side) {
            // A gradient, so a wrong picture coordinate shows too.
            std::vector<std::uint8_t> px(64 * 64 * 4);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    std::uint8_t* p = &px[static_cast<std::size_t>((y * 64 + x) * 4)];
                    p[0] = static_cast<std::uint8_t>(colours[side][0] - x / 2);
                    p[1] = static_cast<std::uint8_t>(colours[side][1] + y);
                    p[2] = colours[side][2];
                    p[3] = 255;
                }
            auto tex = h.renderer().CreateTexture(64, 64, px);
            GameObject* g = h.world().CreateGameObject(side == 0 ? "BgLeft" : "BgRight");
            // Wider than the view on the left, short of it at the top: the cut follows the quad.
            g->transform()->SetPosition({-0.4f, -0.6f, 0.1f * static_cast<float>(side)});
            auto* sr = g->AddComponent<SpriteRenderer>();
            sr->SetSprite(Sprite::Create(tex, {0.5f, 0.5f}, 6.0f));
            sr->SetSortingOrder(-390 - side);
            auto mat = h.renderer().CreateMaterial(side == 0 ? "S_SplitLeft" : "S_SplitRight");
            sr->SetSharedMaterial(mat);
            auto* half = g->AddComponent<game::BgSplit>();
            half->_image = sr;
            half->_material = mat;
            half->_side = side;
            halves[side] = half;
        }
    }
    // One frame drawn either by the shaders on the sprite renderers or by the halves.
    std::vector<std::uint8_t> Draw(bool byShader) {
        for (game::BgSplit* half : halves) {
            half->_image.Get()->SetEnabled(byShader);
            half->SetEnabled(!byShader);
        }
        h.Step();
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(h.renderer().ReadScreen(rgba));
        return rgba;
    }
    static std::uint32_t At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::uint8_t* p = &px[static_cast<std::size_t>((y * kW + x) * 4)];
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16;
    }
    // Where the picture changes colour between neighbours by more than its gradient does.
    static bool NearAnEdge(const std::vector<std::uint8_t>& px, int x, int y) {
        auto far = [&](int x0, int x1) {
            for (int c = 0; c < 3; ++c) {
                int a = px[static_cast<std::size_t>((y * kW + x0) * 4 + c)];
                int b = px[static_cast<std::size_t>((y * kW + x1) * 4 + c)];
                if (std::abs(a - b) > 8) return true;
            }
            return false;
        };
        return (x > 0 && far(x - 1, x)) || (x + 1 < kW && far(x, x + 1));
    }

    GameHarness h{HarnessOptions::Gpu(kW, kH)};
    game::BgSplit* halves[2] = {nullptr, nullptr};
};

TEST_F(BgSplitDrawTest, TheHalvesDrawWhatTheirShadersDraw) {
    struct Case {
        const char* name;
        float percent, thickness, rightSlide;
    } cases[] = {
        {"middle with a line", 0.5f, 0.05f, 0},
        {"left of middle", 0.3f, 0.05f, 0},
        {"no line", 0.5f, 0, 0},
        {"right half whole, line hidden", 0, 0.05f, 0},
        {"left half whole, line hidden", 1, 0.05f, 0},
        {"nearly all left, thin line", 0.93f, 0.02f, 0},
        {"right half sliding in from above", 0.5f, 0.05f, 4},
        {"out of range is clamped", 1.4f, -0.2f, 0},
    };
    for (const Case& c : cases) {
        for (game::BgSplit* half : halves) {
            half->_material->SetFloat("_Percent", c.percent);
            half->_material->SetFloat("_Thickness", c.thickness);
        }
        Vec3 p = halves[1]->transform()->localPosition();
        halves[1]->transform()->SetLocalPosition({p.x, -0.6f + c.rightSlide, p.z});
        const auto want = Draw(true), got = Draw(false);
        ASSERT_EQ(want.size(), got.size());
        int differ = 0, inside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(want, x, y) != At(got, x, y)) {
                    ++differ;
                    if (!NearAnEdge(want, x, y)) ++inside;
                }
        EXPECT_EQ(inside, 0) << c.name << ": pixels away from any edge differ";
        EXPECT_LE(differ, kH) << c.name << ": edges moved by more than a stray pixel";
    }
}

}  // namespace
}  // namespace pd::test
