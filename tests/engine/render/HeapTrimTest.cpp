// Pictures that went hand the heap's freed pages back on a thread of their own while the
// frames go on (ThreadSanitizer runs this in CI).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace pdtest;

namespace {

constexpr Rgba kStillRed{255, 0, 0, 255};

struct HeapTrim : SceneFixture {
    void SetUp() override { StartGl(); }
};

TEST_F(HeapTrim, PicturesThatWentGiveTheirPagesBackBesideTheFrames) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    MakeCamera();
    MakeSprite("Art/red", {0, 0, 0});
    // Two large pictures on screen for a heap look (every 30 frames), then gone.
    std::vector<pd::GameObject*> large;
    for (int i = 0; i < 2; ++i) {
        const int side = 1024;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(side * side * 4), 200);
        auto tex = renderer->CreateTexture(side, side, px, "large");
        auto* go = world->CreateGameObject("Large");
        go->transform()->SetPosition({0, 3, 1});
        go->AddComponent<pd::SpriteRenderer>()->SetSprite(
            std::make_shared<pd::Sprite>(tex, pd::PixelRect{0, 0, side, side}, pd::Vec2{0.5f, 0.5f}, 1024.0f, "large"));
        large.push_back(go);
    }
    for (int f = 0; f < 30; ++f) renderer->RenderFrame();
    EXPECT_EQ(renderer->HeapTrims(), 0);
    for (pd::GameObject* go : large) world->DestroyImmediate(go);
    for (int f = 0; f < 30; ++f) renderer->RenderFrame();
    EXPECT_EQ(renderer->HeapTrims(), 1);
    // The frames beside it still draw.
    renderer->RenderFrame();
    auto px = Screen();
    EXPECT_TRUE(Near(PixelAt(px, renderer->ScreenWidth(), 45, 80), kStillRed))
        << PixelAt(px, renderer->ScreenWidth(), 45, 80);
}

}  // namespace
