// Pixel tests: scenes drawn headless through EGL (Mesa surfaceless, llvmpipe) and read
// back. The screen is 90 x 160; the test camera is orthographic with 10 units of height,
// so one unit is 16 pixels and the world origin sits at pixel (45, 80).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "RenderTestUtil.h"
#include "engine/render/Material.h"

using namespace pd;
using pdtest::LogCapture;
using pdtest::Near;
using pdtest::PixelAt;
using pdtest::Rgba;
using pdtest::SceneFixture;

namespace {

constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

struct GlScene : SceneFixture {
    void SetUp() override { StartGl(); }
    Rgba ScreenPixel(int x, int y) {
        auto px = Screen();
        return PixelAt(px, renderer->ScreenWidth(), x, y);
    }
    Rgba DrawAndPixel(int x, int y) {
        renderer->RenderFrame();
        return ScreenPixel(x, y);
    }
};

}  // namespace

TEST_F(GlScene, SpriteLandsWhereTheCameraPutsIt) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    auto* cam = MakeCamera();
    auto* sr = MakeSprite("Art/red", {1, 2, 0});
    world->Frame(1 / 60.0f);  // the render phase draws
    auto px = Screen();
    // (1, 2) is 16 px right of and 32 px above the centre; the sprite is 16 px square.
    EXPECT_TRUE(Near(PixelAt(px, 90, 61, 48), kRed)) << PixelAt(px, 90, 61, 48);
    EXPECT_TRUE(Near(PixelAt(px, 90, 54, 41), kRed)) << PixelAt(px, 90, 54, 41);
    EXPECT_TRUE(Near(PixelAt(px, 90, 51, 48), kBlue)) << PixelAt(px, 90, 51, 48);
    EXPECT_TRUE(Near(PixelAt(px, 90, 61, 58), kBlue)) << PixelAt(px, 90, 61, 58);
    EXPECT_TRUE(Near(PixelAt(px, 90, 45, 80), kBlue)) << PixelAt(px, 90, 45, 80);
    Vec3 s = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(s.x, 61, 1e-3f);
    EXPECT_NEAR(s.y, 48, 1e-3f);

    // Colour with alpha blends over what is behind.
    // Opaque and drawn plainly, it needs no blending; with alpha in its colour it does.
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().unblended, 1);
    sr->SetColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), Rgba{128, 0, 127, 255}, 2)) << ScreenPixel(61, 48);
    EXPECT_EQ(renderer->Stats().unblended, 0);
    // So does the material's colour with alpha, over the same opaque picture.
    sr->SetColor(Color::White());
    auto tinted = renderer->CreateMaterial("Sprite");
    tinted->SetColor("_Color", {1, 1, 1, 0.5f});
    sr->SetSharedMaterial(tinted);
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), Rgba{128, 0, 127, 255}, 2)) << ScreenPixel(61, 48);
    sr->SetSharedMaterial(nullptr);
    // Flips mirror the picture: the left half of a left-red/right-green picture.
    pd::PngImage half;
    half.width = 32;
    half.height = 32;
    half.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &half.rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
            p[0] = x < 16 ? 255 : 0;
            p[1] = x < 16 ? 0 : 255;
            p[3] = 255;
        }
    res.Write("Art/half", half);
    sr->SetColor(Color::White());
    sr->SetSprite(renderer->LoadSprite("Art/half"));
    EXPECT_TRUE(Near(DrawAndPixel(56, 48), kRed)) << ScreenPixel(56, 48);
    sr->SetFlipX(true);
    EXPECT_TRUE(Near(DrawAndPixel(56, 48), kGreen)) << ScreenPixel(56, 48);
}

TEST_F(GlScene, SortingLayerThenOrderThenFartherFirst) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/green", 32, 32, 0, 255, 0);
    renderer->GetSortingLayers().Add("Front");
    MakeCamera();
    auto* red = MakeSprite("Art/red", {});
    auto* green = MakeSprite("Art/green", {});
    struct Case {
        const char* name;
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* greenLayer;
        int greenOrder;
        float greenZ;
        Rgba top;
    } cases[] = {
        {"nearer on top", "Default", 0, 0, "Default", 0, 5, kRed},
        {"nearer on top, swapped", "Default", 0, 5, "Default", 0, 0, kGreen},
        {"order beats distance", "Default", 1, 5, "Default", 0, 0, kRed},
        {"lower order under", "Default", -3, 0, "Default", 0, 5, kGreen},
        {"layer beats order", "Front", -100, 5, "Default", 100, 0, kRed},
        {"layer beats order, swapped", "Default", 100, 0, "Front", -100, 5, kGreen},
    };
    for (const auto& c : cases) {
        red->SetSortingLayerName(c.redLayer);
        red->SetSortingOrder(c.redOrder);
        red->transform()->SetPosition({0, 0, c.redZ});
        green->SetSortingLayerName(c.greenLayer);
        green->SetSortingOrder(c.greenOrder);
        green->transform()->SetPosition({0, 0, c.greenZ});
        Rgba p = DrawAndPixel(45, 80);
        EXPECT_TRUE(Near(p, c.top)) << c.name << ": " << p;
    }
    // Reordering the layers changes the result at once.
    red->SetSortingLayerName("Front");
    green->SetSortingLayerName("Default");
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kRed));
    renderer->GetSortingLayers().SetOrder({"Front", "Default"});
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kGreen));
}

TEST_F(GlScene, CamerasDrawTheirLayersInDepthOrder) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/green", 32, 32, 0, 255, 0);
    auto* world3d = MakeCamera("World");
    world3d->SetCullingMask(1u << 0);
    auto* overlay = MakeCamera("Overlay");
    overlay->SetCullingMask(1u << 3);
    overlay->SetClearFlags(ClearFlags::DepthOnly);
    overlay->SetDepth(1);
    MakeSprite("Art/red", {-1, 0, 0}, 0);
    MakeSprite("Art/green", {1, 0, 0}, 3);

    renderer->RenderFrame();
    auto px = Screen();
    EXPECT_TRUE(Near(PixelAt(px, 90, 29, 80), kRed)) << PixelAt(px, 90, 29, 80);
    EXPECT_TRUE(Near(PixelAt(px, 90, 61, 80), kGreen)) << PixelAt(px, 90, 61, 80);

    // The world camera drawn last clears over the overlay's picture.
    overlay->SetDepth(-1);
    renderer->RenderFrame();
    px = Screen();
    EXPECT_TRUE(Near(PixelAt(px, 90, 61, 80), kBlue)) << PixelAt(px, 90, 61, 80);
    EXPECT_TRUE(Near(PixelAt(px, 90, 29, 80), kRed));

    // A camera that sees no layer draws only its clear.
    overlay->SetDepth(1);
    overlay->SetCullingMask(0);
    overlay->SetClearFlags(ClearFlags::SolidColor);
    overlay->SetBackgroundColor({1, 1, 1, 1});
    EXPECT_TRUE(Near(DrawAndPixel(29, 80), kWhite));
}

TEST_F(GlScene, RenderTextureReadsBackAndRendersOnRequest) {
    res.WriteSolid("Art/white", 32, 32, 255, 255, 255);
    MakeCamera();
    auto rt = renderer->CreateRenderTexture(64, 32, 24, "photo");
    ASSERT_NE(rt, nullptr);
    auto* photoCam = MakeCamera("Photo", {0, 0, 0, 0});
    photoCam->SetOrthographicSize(1);  // 2 units over 32 px: 16 px per unit
    photoCam->SetTargetTexture(rt);
    auto* sr = MakeSprite("Art/white", {});

    renderer->RenderFrame();
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(renderer->ReadPixels(*rt, px));
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    EXPECT_TRUE(Near(PixelAt(px, 64, 32, 16), kWhite)) << PixelAt(px, 64, 32, 16);
    EXPECT_TRUE(Near(PixelAt(px, 64, 25, 9), kWhite)) << PixelAt(px, 64, 25, 9);
    EXPECT_TRUE(Near(PixelAt(px, 64, 22, 16), Rgba{0, 0, 0, 0})) << PixelAt(px, 64, 22, 16);
    EXPECT_TRUE(Near(PixelAt(px, 64, 0, 0), Rgba{0, 0, 0, 0}));
    EXPECT_EQ(photoCam->aspect(), 2.0f);

    // Inactive, the camera leaves its picture alone until asked to render once.
    photoCam->SetEnabled(false);
    sr->SetColor({0, 1, 0, 1});
    renderer->RenderFrame();
    ASSERT_TRUE(renderer->ReadPixels(*rt, px));
    EXPECT_TRUE(Near(PixelAt(px, 64, 32, 16), kWhite));
    photoCam->Render();
    ASSERT_TRUE(renderer->ReadPixels(*rt, px));
    EXPECT_TRUE(Near(PixelAt(px, 64, 32, 16), kGreen)) << PixelAt(px, 64, 32, 16);

    // A copy keeps the picture after the render texture changes.
    auto copy = renderer->CopyToTexture(*rt, "copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 64);
    EXPECT_EQ(copy->Height(), 32);
}

TEST_F(GlScene, RenderTextureShowsUprightWhenDrawnAsASprite) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/green", 32, 32, 0, 255, 0);
    auto rt = renderer->CreateRenderTexture(32, 32, 16);
    ASSERT_NE(rt, nullptr);
    auto* cap = MakeCamera("Capture", {0, 0, 0, 1});
    cap->SetOrthographicSize(1);
    cap->SetTargetTexture(rt);
    cap->SetCullingMask(1u << 8);
    MakeSprite("Art/red", {0, 0.5f, 0}, 8);     // upper half of the capture
    MakeSprite("Art/green", {0, -0.5f, 0}, 8);  // lower half
    cap->Render();
    cap->SetEnabled(false);

    auto* screenCam = MakeCamera();
    screenCam->SetCullingMask(1u << 0);
    auto* go = world->CreateGameObject("Shown");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(rt, {0.5f, 0.5f}, 8));  // 4 units = 64 px square
    renderer->RenderFrame();
    auto px = Screen();
    EXPECT_TRUE(Near(PixelAt(px, 90, 45, 60), kRed)) << PixelAt(px, 90, 45, 60);
    EXPECT_TRUE(Near(PixelAt(px, 90, 45, 100), kGreen)) << PixelAt(px, 90, 45, 100);
}

// A released target gives its colour and depth back while the sprite showing it keeps
// it; drawn again, it holds the same picture and the sprite shows it as before.
TEST_F(GlScene, ReleasedTargetGivesItsMemoryBackAndIsDrawnAgainInPlace) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/green", 32, 32, 0, 255, 0);
    const GpuMemory empty = renderer->Backend().Memory();
    auto rt = renderer->CreateRenderTexture(32, 32, 24);
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(rt->HoldsPixels()) << "nothing drew it yet";
    auto* cap = MakeCamera("Capture", {0, 0, 0, 1});
    cap->SetOrthographicSize(1);
    cap->SetTargetTexture(rt);
    cap->SetCullingMask(1u << 8);
    cap->SetEnabled(false);
    MakeSprite("Art/red", {0, 0.5f, 0}, 8);
    MakeSprite("Art/green", {0, -0.5f, 0}, 8);
    cap->Render();
    EXPECT_TRUE(rt->HoldsPixels());
    const GpuMemory held = renderer->Backend().Memory();
    EXPECT_EQ(held.targetBytes - empty.targetBytes, 32u * 32u * 4u);
    EXPECT_EQ(held.depthBytes - empty.depthBytes, 32u * 32u * 4u);
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(renderer->ReadPixels(*rt, before));

    auto* screenCam = MakeCamera();
    screenCam->SetCullingMask(1u << 0);
    auto* shown = world->CreateGameObject("Shown")->AddComponent<SpriteRenderer>();
    shown->SetSprite(Sprite::Create(rt, {0.5f, 0.5f}, 8));
    shown->gameObject()->SetActive(false);

    rt->Release();
    EXPECT_FALSE(rt->HoldsPixels());
    const GpuMemory released = renderer->Backend().Memory();
    EXPECT_EQ(released.targetBytes, empty.targetBytes);
    EXPECT_EQ(released.depthBytes, empty.depthBytes);
    EXPECT_EQ(released.textureBytes, held.textureBytes) << "the pictures it is drawn from stay";
    EXPECT_EQ(released.targets, held.targets) << "the object stays valid";
    std::vector<std::uint8_t> px;
    EXPECT_FALSE(renderer->ReadPixels(*rt, px)) << "nothing to read back";
    rt->Release();  // twice is harmless
    renderer->RenderFrame();
    EXPECT_FALSE(rt->HoldsPixels()) << "a frame that does not draw into it leaves it released";

    cap->Render();
    EXPECT_TRUE(rt->HoldsPixels());
    ASSERT_TRUE(renderer->ReadPixels(*rt, px));
    EXPECT_EQ(px, before);
    EXPECT_EQ(renderer->Backend().Memory().Total(), held.Total());
    shown->gameObject()->SetActive(true);
    renderer->RenderFrame();
    auto screen = Screen();
    EXPECT_TRUE(Near(PixelAt(screen, 90, 45, 60), kRed)) << PixelAt(screen, 90, 45, 60);
    EXPECT_TRUE(Near(PixelAt(screen, 90, 45, 100), kGreen)) << PixelAt(screen, 90, 45, 100);
}

TEST_F(GlScene, GrayScaleFillsWithColourFromTheLeft) {
    // A red picture covering the whole screen (90 x 160 px at 16 px per unit).
    res.WriteSolid("Art/picture", 90, 160, 255, 0, 0);
    res.WriteSolid("Art/capture", 8, 8, 0, 255, 0);
    res.WriteText("Art/picture.sprite.json", R"({"ppu":16})");
    MakeCamera();
    auto* sr = MakeSprite("Art/picture", {});
    auto m = renderer->CreateMaterial("S_GrayScale");
    ASSERT_EQ(m->GetShader()->Name(), "S_GrayScale");
    sr->SetSharedMaterial(m);
    const Rgba grey{76, 76, 76, 255};

    m->SetFloat("_FillAmount", 0.5f);
    renderer->RenderFrame();
    auto px = Screen();
    EXPECT_TRUE(Near(PixelAt(px, 90, 10, 80), kRed)) << PixelAt(px, 90, 10, 80);
    EXPECT_TRUE(Near(PixelAt(px, 90, 35, 20), kRed)) << PixelAt(px, 90, 35, 20);
    EXPECT_TRUE(Near(PixelAt(px, 90, 55, 80), grey, 2)) << PixelAt(px, 90, 55, 80);
    EXPECT_TRUE(Near(PixelAt(px, 90, 85, 150), grey, 2)) << PixelAt(px, 90, 85, 150);

    m->SetFloat("_FillAmount", 0);
    EXPECT_TRUE(Near(DrawAndPixel(1, 80), grey, 2)) << ScreenPixel(1, 80);
    m->SetFloat("_FillAmount", 1);
    EXPECT_TRUE(Near(DrawAndPixel(89, 80), kRed)) << ScreenPixel(89, 80);

    // The captured chapter image replaces the picture.
    m->SetInt("_IsGetNewImage", 1);
    m->SetTexture("_CaptureTexture", renderer->LoadTexture("Art/capture"));
    m->SetFloat("_FillAmount", 0);
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kGreen)) << ScreenPixel(45, 80);
}

TEST_F(GlScene, ScreenshotIsAPngOfTheScreen) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    MakeCamera();
    MakeSprite("Art/red", {});
    world->Frame(1 / 60.0f);
    auto file = res.path() / "shots" / "first.png";
    std::string err;
    ASSERT_TRUE(renderer->SaveScreenshot(file, &err)) << err;
    auto img = pd::LoadPng(file, &err);
    ASSERT_TRUE(img) << err;
    EXPECT_EQ(img->width, 90);
    EXPECT_EQ(img->height, 160);
    EXPECT_TRUE(Near(PixelAt(img->rgba, 90, 45, 80), kRed));
    EXPECT_TRUE(Near(PixelAt(img->rgba, 90, 0, 0), kBlue));

    renderer->SetScreenSize(120, 200);
    world->Frame(1 / 60.0f);
    ASSERT_TRUE(renderer->SaveScreenshot(file, &err)) << err;
    img = pd::LoadPng(file, &err);
    ASSERT_TRUE(img) << err;
    EXPECT_EQ(img->width, 120);
    EXPECT_EQ(img->height, 200);
    // 200 px over 10 units: the 1-unit sprite is 20 px around the centre.
    EXPECT_TRUE(Near(PixelAt(img->rgba, 120, 60, 100), kRed));
    EXPECT_TRUE(Near(PixelAt(img->rgba, 120, 60, 85), kBlue));

    EXPECT_FALSE(renderer->SaveScreenshot(res.path() / "Art" / "red.png" / "x.png", &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(GlScene, EveryShippedShaderCompiles) {
    LogCapture log;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(res.path() / "Shaders")) {
        if (e.path().extension() != ".frag") continue;
        std::string name = e.path().stem().string();
        auto s = renderer->FindShader(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->Name(), name) << "fell back: " << (log.lines.empty() ? "" : log.lines.back());
        ++count;
    }
    EXPECT_GE(count, 10);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(GlScene, ShaderLooks) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/green", 4, 4, 0, 255, 0);
    // Opaque 16 x 16 centre in a clear 32 x 32 picture, 1 texel per screen pixel.
    pd::PngImage dot;
    dot.width = dot.height = 32;
    dot.rgba.assign(32 * 32 * 4, 0);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            std::uint8_t* p = &dot.rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
            p[0] = 255;
            p[3] = 255;
        }
    res.Write("Art/dot", dot);
    res.WriteText("Art/dot.sprite.json", R"({"ppu":16})");
    MakeCamera();
    auto* sr = MakeSprite("Art/red", {});
    auto green = renderer->LoadTexture("Art/green");

    struct Case {
        const char* name;
        const char* shader;
        const char* sprite;
        std::function<void(Material&)> set;
        int x, y;
        Rgba expect;
    } cases[] = {
        {"opacity 0 hides", "S_Opacity", "Art/red", [](Material& m) { m.SetFloat("_Opacity", 0); }, 45, 80, kBlue},
        {"opacity half",
         "S_Opacity",
         "Art/red",
         [](Material& m) { m.SetFloat("_Opacity", 0.5f); },
         45,
         80,
         {128, 0, 127, 255}},
        {"opacity default shows", "S_Opacity", "Art/red", [](Material&) {}, 45, 80, kRed},
        {"left split full", "S_SplitLeft", "Art/red", [](Material& m) { m.SetFloat("_Percent", 1); }, 40, 80, kRed},
        {"left split gone", "S_SplitLeft", "Art/red", [](Material& m) { m.SetFloat("_Percent", 0); }, 50, 80, kBlue},
        {"right split full", "S_SplitRight", "Art/red", [](Material& m) { m.SetFloat("_Percent", 0); }, 40, 80, kRed},
        {"right split keeps right", "S_SplitRight", "Art/red", [](Material& m) { m.SetFloat("_Percent", 0.5f); }, 51,
         80, kRed},
        {"right split drops left", "S_SplitRight", "Art/red", [](Material& m) { m.SetFloat("_Percent", 0.5f); }, 39, 80,
         kBlue},
        {"split line", "S_SplitLeft", "Art/red",
         [](Material& m) {
             m.SetFloat("_Percent", 0.5f);
             m.SetFloat("_Thickness", 0.2f);
         },
         45, 80, kWhite},
        {"blur 0 is sharp", "S_Blur", "Art/red", [](Material& m) { m.SetFloat("_BlurAmount", 0); }, 45, 80, kRed},
        {"page shows its own _MainTex", "S_Page", "Art/red", [&](Material& m) { m.SetTexture("_MainTex", green); }, 45,
         80, kGreen},
        {"photo shows _ScreenShot", "S_Photo", "Art/red", [&](Material& m) { m.SetTexture("_ScreenShot", green); }, 45,
         80, kGreen},
        {"silhouette flat colour",
         "S_Silhouette",
         "Art/red",
         [](Material& m) {
             m.SetColor("_Color", {0, 0, 0, 1});
         },
         45,
         80,
         {0, 0, 0, 255}},
        {"outline inside band", "S_Outline", "Art/dot", [](Material&) {}, 45 + 10, 80, kWhite},
        {"outline beyond band", "S_Outline", "Art/dot", [](Material&) {}, 45 + 14, 80, kBlue},
        {"outline fills shape too", "S_Outline", "Art/dot", [](Material&) {}, 45, 80, kWhite},
    };
    for (const auto& c : cases) {
        auto m = renderer->CreateMaterial(c.shader);
        c.set(*m);
        sr->SetSprite(renderer->LoadSprite(c.sprite));
        sr->SetSharedMaterial(m);
        Rgba p = DrawAndPixel(c.x, c.y);
        EXPECT_TRUE(Near(p, c.expect, 2)) << c.name << ": " << p;
    }
}

TEST_F(GlScene, BakedOutlineDrawsLikeTheLiveShader) {
    // A soft-edged red dot (alpha falls off over 3 texels) in a clear 32 x 32 picture, shown
    // 1 texel per screen pixel.
    pd::PngImage dot;
    dot.width = dot.height = 32;
    dot.rgba.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            std::uint8_t* p = &dot.rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
            p[0] = 255;
            p[3] = static_cast<std::uint8_t>(255 * std::clamp((9.0f - d) / 3.0f, 0.0f, 1.0f));
        }
    res.Write("Art/soft", dot);
    res.WriteText("Art/soft.sprite.json", R"({"ppu":16,"pivot":[0.5,0.25]})");
    MakeCamera();
    auto* sr = MakeSprite("Art/soft", {});
    auto outline = renderer->CreateMaterial("S_Outline");
    outline->SetColor("_OutlineColor", {1, 0.5f, 0, 1});
    sr->SetSharedMaterial(outline);
    renderer->RenderFrame();
    auto live = Screen();

    auto source = sr->sprite();
    auto baked = renderer->BakeSprite(*source, *outline, {1, 0.5f, 0, 0});
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->Rect().width, 32);
    EXPECT_EQ(baked->Pivot().y, 0.25f);
    EXPECT_EQ(baked->PixelsPerUnit(), 16);
    sr->SetSprite(baked);
    sr->SetSharedMaterial(nullptr);
    renderer->RenderFrame();
    auto plain = Screen();

    ASSERT_EQ(live.size(), plain.size());
    int worst = 0, coloured = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        worst = std::max(worst, std::abs(int(live[i]) - int(plain[i])));
        coloured += i % 4 == 1 && live[i] > 100 && live[i] < 160;  // green of the orange band
    }
    EXPECT_LE(worst, 3);
    EXPECT_GT(coloured, 100);  // the band was drawn, not just the background
}

TEST_F(GlScene, OverlaySourcesDrawOnTopInScreenPixels) {
    struct Box : IRenderSource {
        int calls = 0;
        void Submit(const RenderView& view, DrawList& list) override {
            ++calls;
            EXPECT_TRUE(view.IsOverlay());
            // 10 x 10 px box at the bottom-left corner, clipped to its left half.
            const Vec3 c[4] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
            const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            list.SetClip({0, 0, 5, 160});
            list.SubmitQuad(kNoTexture, nullptr, c, uv, {1, 1, 0, 1}, {});
            list.ClearClip();
        }
    } box;
    MakeCamera();
    renderer->AddSource(&box, RenderStage::Overlay);
    auto p = DrawAndPixel(2, 155);
    EXPECT_EQ(box.calls, 1);
    EXPECT_TRUE(Near(p, Rgba{255, 255, 0, 255})) << p;
    EXPECT_TRUE(Near(ScreenPixel(7, 155), kBlue)) << ScreenPixel(7, 155);
    renderer->RemoveSource(&box);
    renderer->RenderFrame();
    EXPECT_EQ(box.calls, 1);
}

TEST_F(GlScene, SpritesSharingTextureAndMaterialBatch) {
    res.WriteSolid("Art/a", 8, 8, 255, 0, 0);
    res.WriteSolid("Art/b", 8, 8, 0, 255, 0);
    MakeCamera();
    for (int i = 0; i < 40; ++i)
        MakeSprite(i % 2 ? "Art/a" : "Art/b", {0.1f * static_cast<float>(i), 0, 0})->SetSortingOrder(i % 2);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().quads, 40);
    EXPECT_EQ(renderer->Stats().batches, 2);
}

TEST_F(GlScene, TextureRegionUpdateLandsTopDown) {
    MakeCamera();
    // An 8 x 8 white picture shown 4 px per texel; its top-left quarter becomes red.
    auto tex = renderer->CreateTexture(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    ASSERT_NE(tex, nullptr);
    tex->SetFilter(FilterMode::Point);
    auto* go = world->CreateGameObject("t");
    go->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(tex, {0.5f, 0.5f}, 4));
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    ASSERT_TRUE(tex->SetPixelsRegion(0, 0, 4, 4, red));
    EXPECT_FALSE(tex->SetPixelsRegion(6, 6, 4, 4, red));  // out of the picture
    renderer->RenderFrame();
    auto px = Screen();
    // The picture spans 32 px around the centre: x 29..61, y 64..96.
    EXPECT_TRUE(Near(PixelAt(px, 90, 33, 68), kRed)) << PixelAt(px, 90, 33, 68);
    EXPECT_TRUE(Near(PixelAt(px, 90, 57, 68), kWhite)) << PixelAt(px, 90, 57, 68);
    EXPECT_TRUE(Near(PixelAt(px, 90, 33, 92), kWhite)) << PixelAt(px, 90, 33, 92);
}

// A picture from a file holds no memory until first drawn; one no camera has drawn for a
// while gives it back and comes back from its file, the same, when it shows again; pictures
// made in code have no file and stay.
TEST_F(GlScene, IdlePicturesAreReleasedAndComeBackWhenDrawn) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteText("Art/red.sprite.json", R"({"ppu": 16})");  // drawn at its own size: held whole
    MakeCamera();
    auto* sr = MakeSprite("Art/red", {1, 2, 0});
    std::vector<std::uint8_t> green(4 * 4 * 4, 255);
    for (std::size_t i = 0; i < green.size(); i += 4) green[i] = green[i + 2] = 0;
    auto made = renderer->CreateTexture(4, 4, green, "made");
    const std::size_t madeInCode = 4 * 4 * 4 + 4;  // the green one and the renderer's white pixel
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, madeInCode) << "the file's picture waits to be drawn";
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed));
    const std::size_t both = renderer->Backend().Memory().textureBytes;

    sr->gameObject()->SetActive(false);
    for (int i = 0; i <= kIdleFramesBeforeRelease + 60; ++i) renderer->RenderFrame();
    EXPECT_GE(both, madeInCode + 32 * 32 * 4);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, madeInCode) << "only the file's picture goes";

    sr->gameObject()->SetActive(true);
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed)) << ScreenPixel(61, 48);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, both);

    // Made in code, then saved (a photograph): from then on it goes like a file's picture
    // and comes back from the file. The file holds other pixels here, to tell them apart.
    sr->SetSprite(pd::Sprite::Create(made, {0.5f, 0.5f}, 4.0f));
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kGreen)) << ScreenPixel(61, 48);
    res.WriteSolid("Art/saved", 4, 4, 255, 0, 0);
    renderer->BackWithFile(*made, res.path() / "Art/saved.png");
    sr->gameObject()->SetActive(false);
    for (int i = 0; i <= kIdleFramesBeforeRelease + 60; ++i) renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, madeInCode - 4 * 4 * 4);
    sr->gameObject()->SetActive(true);
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed)) << ScreenPixel(61, 48);
}

// A screen's background unseen for a moment goes before the small pictures do: its screen
// has closed.
TEST_F(GlScene, LargePicturesGoSooner) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/big", 1024, 768, 0, 255, 0);
    for (const char* n : {"Art/red", "Art/big"}) res.WriteText(std::string(n) + ".sprite.json", R"({"ppu": 16})");
    MakeCamera();
    auto* small = MakeSprite("Art/red", {1, 2, 0});
    const std::size_t none = renderer->Backend().Memory().textureBytes;
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed));
    const std::size_t smallOnly = renderer->Backend().Memory().textureBytes;
    auto* big = MakeSprite("Art/big", {-3, -3, 1});
    renderer->RenderFrame();
    EXPECT_GE(renderer->Backend().Memory().textureBytes, smallOnly + 1024 * 768 * 4);
    small->gameObject()->SetActive(false);
    big->gameObject()->SetActive(false);
    for (int i = 0; i <= kIdleFramesBeforeRelease / 2; ++i) renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, smallOnly);
    for (int i = 0; i <= kIdleFramesBeforeRelease; ++i) renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none);
}

// What kept pictures ready has closed: one no camera drew lately goes at once, one on the
// screen stays, and the one that went comes back when drawn.
TEST_F(GlScene, AGivenBackPictureGoesAtOnceUnlessOnTheScreen) {
    res.WriteSolid("Art/red", 32, 32, 255, 0, 0);
    res.WriteSolid("Art/green", 32, 32, 0, 255, 0);
    MakeCamera();
    auto* red = MakeSprite("Art/red", {1, 2, 0});
    const std::size_t none = renderer->Backend().Memory().textureBytes;
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed));
    const std::size_t one = renderer->Backend().Memory().textureBytes - none;
    auto* green = MakeSprite("Art/green", {-1, -2, 0});
    renderer->RenderFrame();
    red->gameObject()->SetActive(false);
    for (int i = 0; i < 3; ++i) renderer->RenderFrame();
    renderer->GiveBack(*red->sprite()->GetTexture(), 1);
    renderer->GiveBack(*green->sprite()->GetTexture(), 1);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none + one);
    red->gameObject()->SetActive(true);
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed)) << ScreenPixel(61, 48);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none + 2 * one);
}

// Past the budget, a picture being decoded takes the place of the ones longest unseen; what
// is on the screen or was asked to be ready stays, and one that went comes back when drawn.
TEST_F(GlScene, PastTheBudgetUnseenPicturesMakeWay) {
    const char* names[] = {"Art/a", "Art/b", "Art/c", "Art/d"};
    for (const char* n : names) {
        res.WriteSolid(n, 32, 32, 255, 0, 0);
        res.WriteText(std::string(n) + ".sprite.json", R"({"ppu": 16})");
    }
    MakeCamera();
    const std::size_t none = renderer->Backend().Memory().textureBytes;
    auto* a = MakeSprite("Art/a", {1, 2, 0});
    renderer->RenderFrame();
    const std::size_t one = renderer->Backend().Memory().textureBytes - none;
    renderer->Backend().SetPictureBudget(one * 2 + one / 2);
    auto* b = MakeSprite("Art/b", {-1, -2, 0});
    renderer->RenderFrame();
    a->gameObject()->SetActive(false);
    for (int i = 0; i < 4; ++i) renderer->RenderFrame();
    auto* c = MakeSprite("Art/c", {-2, 3, 0});
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none + 2 * one) << "a went for c; b is on the screen";

    // b unseen but asked to be ready, c only unseen: d takes c's place.
    b->gameObject()->SetActive(false);
    c->gameObject()->SetActive(false);
    for (int i = 0; i < 4; ++i) renderer->RenderFrame();
    renderer->Prefetch(*b->sprite()->GetTexture());
    auto* d = MakeSprite("Art/d", {2, -3, 0});
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none + 2 * one);
    (void)d;

    // With room again, b shows from what it held; c and a are decoded anew.
    renderer->Backend().SetPictureBudget(std::size_t{64} << 20);
    b->gameObject()->SetActive(true);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none + 2 * one) << "b stayed";
    c->gameObject()->SetActive(true);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(Near(DrawAndPixel(61, 48), kRed)) << ScreenPixel(61, 48);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, none + 4 * one);
}

// Levels are made only for pictures drawn smaller than they are, and only then count;
// small pictures (interface bits, sparkles) get theirs as they are decoded.
TEST_F(GlScene, PicturesGetLevelsOnlyWhenDrawnSmaller) {
    auto levelsBelow = [](int side) {
        std::size_t bytes = 0;
        for (side /= 2; side >= 1; side /= 2) bytes += static_cast<std::size_t>(side * side * 4);
        return bytes;
    };
    res.WriteSolid("Art/own", 288, 288, 255, 0, 0);
    res.WriteText("Art/own.sprite.json", R"({"ppu": 16})");  // 16 px a unit: drawn at its own size
    MakeCamera();
    auto* sr = MakeSprite("Art/own", {0, 0, 0});
    std::size_t before = renderer->Backend().Memory().textureBytes;
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kRed));
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, before + 288 * 288 * 4);

    sr->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kRed));
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, before + 288 * 288 * 4 + levelsBelow(288));

    res.WriteSolid("Art/small", 32, 32, 0, 255, 0);
    res.WriteText("Art/small.sprite.json", R"({"ppu": 16})");
    MakeSprite("Art/small", {0, 0, -1});
    before = renderer->Backend().Memory().textureBytes;
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kGreen));
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, before + 32 * 32 * 4 + levelsBelow(32));
}

// A picture only ever drawn small holds only the levels the driver reads; those are made as
// the driver makes them, so it draws the same pixels as one held whole. Drawn larger, it
// shows whole two frames later, again the same as one held whole; asked to be kept ready
// meanwhile, it keeps what it holds.
TEST_F(GlScene, APictureDrawnSmallHoldsOnlyItsLevelsAndGrowsWhenDrawnLarger) {
    // Larger than the pictures that get their levels as they are decoded, so the one held
    // whole gets the driver's.
    constexpr int kSide = 512;
    pd::PngImage pattern;
    pattern.width = pattern.height = kSide;
    pattern.rgba.resize(kSide * kSide * 4);
    for (std::size_t i = 0; i < pattern.rgba.size(); ++i)
        pattern.rgba[i] = static_cast<std::uint8_t>((i * 37 + (i / 256) * 11) % 251);
    for (std::size_t i = 3; i < pattern.rgba.size(); i += 4) pattern.rgba[i] = 255;
    for (const char* n : {"Art/held", "Art/whole"}) {
        res.Write(n, pattern);
        res.WriteText(std::string(n) + ".sprite.json", R"({"ppu": 16})");  // its own size at scale 1
    }
    MakeCamera();
    auto levelBytes = [](int side, int from) {
        std::size_t bytes = 0;
        for (int level = 0; side >= 1; side /= 2, ++level)
            if (level >= from) bytes += static_cast<std::size_t>(side * side * 4);
        return bytes;
    };
    // Drawn one at a time at the same place: the screens must match.
    auto shot = [&](pd::SpriteRenderer* sr, float scale) {
        sr->gameObject()->SetActive(true);
        sr->transform()->SetLocalScale({scale, scale, 1});
        renderer->RenderFrame();
        auto px = Screen();
        sr->gameObject()->SetActive(false);
        return px;
    };
    auto* whole = MakeSprite("Art/whole", {0, 0, 0});
    renderer->Prefetch(*whole->sprite()->GetTexture());  // held whole: the driver makes its levels
    whole->gameObject()->SetActive(false);
    auto* held = MakeSprite("Art/held", {0, 0, 0});
    held->gameObject()->SetActive(false);
    const std::size_t wholeBytes = kSide * kSide * 4;
    const std::size_t before = renderer->Backend().Memory().textureBytes - wholeBytes;

    const auto small = shot(held, 1.0f / 32);  // 16 px: the driver reads level 5
    EXPECT_EQ(renderer->Backend().Memory().textureBytes - before - wholeBytes, levelBytes(kSide, 5));
    EXPECT_EQ(small, shot(whole, 1.0f / 32));
    const std::size_t bothSmall = renderer->Backend().Memory().textureBytes;

    renderer->Prefetch(*held->sprite()->GetTexture());
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, bothSmall);

    // Larger: the frame it grows in and the next draw what it holds, the one after the
    // whole picture.
    const auto growing = shot(held, 1.0f);
    EXPECT_EQ(shot(held, 1.0f), growing);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, bothSmall);
    const auto grown = shot(held, 1.0f);
    EXPECT_EQ(grown, shot(whole, 1.0f));
    EXPECT_NE(growing, grown);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes - bothSmall, levelBytes(kSide, 0) - levelBytes(kSide, 5));
}

// Pictures drawn larger together grow one after another, each two frames after its turn
// comes, so their decoded pixels never wait side by side.
TEST_F(GlScene, PicturesDrawnLargerTogetherGrowOneAfterAnother) {
    constexpr int kSide = 512;
    for (const char* n : {"Art/first", "Art/second"}) {
        res.WriteSolid(n, kSide, kSide, 255, 0, 0, 200);  // see-through: both are drawn
        res.WriteText(std::string(n) + ".sprite.json", R"({"ppu": 16})");
    }
    MakeCamera();
    auto* a = MakeSprite("Art/first", {-1, 0, 0});
    auto* b = MakeSprite("Art/second", {1, 0, 0});
    for (auto* sr : {a, b}) sr->transform()->SetLocalScale({1.0f / 32, 1.0f / 32, 1});
    renderer->RenderFrame();
    const std::size_t small = renderer->Backend().Memory().textureBytes;
    std::size_t whole = 0, level5 = 0;
    for (int side = kSide, level = 0; side >= 1; side /= 2, ++level) {
        whole += static_cast<std::size_t>(side * side * 4);
        if (level >= 5) level5 += static_cast<std::size_t>(side * side * 4);
    }
    const std::size_t grows = whole - level5;

    for (auto* sr : {a, b}) sr->transform()->SetLocalScale({1, 1, 1});
    std::vector<std::size_t> bytes;
    for (int frame = 0; frame < 6; ++frame) {
        renderer->RenderFrame();
        bytes.push_back(renderer->Backend().Memory().textureBytes - small);
    }
    const std::vector<std::size_t> expected = {0, 0, grows, grows, 2 * grows, 2 * grows};
    EXPECT_EQ(bytes, expected);
}

// A bake in steps from a picture held small waits while the picture grows beside the
// frames, instead of decoding it in one, and then bakes it from its full size.
TEST_F(GlScene, ABakeInStepsWaitsForItsPictureToGrow) {
    constexpr int kSide = 512;
    pd::PngImage pattern;
    pattern.width = pattern.height = kSide;
    pattern.rgba.resize(kSide * kSide * 4);
    for (std::size_t i = 0; i < pattern.rgba.size(); ++i) pattern.rgba[i] = static_cast<std::uint8_t>(i * 7 % 253);
    for (std::size_t i = 3; i < pattern.rgba.size(); i += 4) pattern.rgba[i] = 255;
    res.Write("Art/big", pattern);
    res.WriteText("Art/big.sprite.json", R"({"ppu": 16})");
    MakeCamera();
    auto* sr = MakeSprite("Art/big", {0, 0, 0});
    sr->transform()->SetLocalScale({1.0f / 32, 1.0f / 32, 1});
    renderer->RenderFrame();  // held from level 5
    auto plain = renderer->CreateMaterial(pd::kDefaultShaderName);
    auto bake = renderer->StartBake(sr->sprite(), plain, {0, 0, 0, 0});
    ASSERT_NE(bake, nullptr);
    const std::size_t withTarget = renderer->Backend().Memory().textureBytes;
    EXPECT_FALSE(renderer->ContinueBake(*bake, std::int64_t{1} << 40));
    EXPECT_EQ(bake->nextRow, 0);
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, withTarget) << "not decoded in this frame";
    for (int frame = 0; frame < 4 && !renderer->ContinueBake(*bake, std::int64_t{1} << 40); ++frame)
        renderer->RenderFrame();
    ASSERT_TRUE(bake->Done());
    EXPECT_GT(renderer->Backend().Memory().textureBytes, withTarget);
    std::vector<std::uint8_t> baked;
    ASSERT_TRUE(renderer->ReadPixels(*bake->target, baked));
    EXPECT_EQ(baked, pattern.rgba) << "baked from the whole picture";
}

// A large picture shown at its own size goes to the driver a band of rows at a time as its
// file is decoded: the file's pixels exactly, or, if the file breaks part way, a blank
// picture (not its first rows) and one line naming the file.
TEST_F(GlScene, ALargePictureIsSentAsItsFileIsDecoded) {
    pd::PngImage pattern;
    pattern.width = 300;
    pattern.height = 600;  // three bands
    pattern.rgba.resize(300 * 600 * 4);
    std::uint32_t noise = 12345;  // spreads the file evenly over the rows, so a cut falls among them
    for (std::size_t i = 0; i < pattern.rgba.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        pattern.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(noise >> 24);
    }
    res.Write("Art/big", pattern);
    const std::vector<std::uint8_t> file = *pd::EncodePng(pattern.rgba, 300, 600);
    res.WriteText("Art/cut.png",
                  std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2)));
    for (const char* n : {"Art/big", "Art/cut"}) res.WriteText(std::string(n) + ".sprite.json", R"({"ppu": 16})");
    MakeCamera();
    auto plain = renderer->CreateMaterial(pd::kDefaultShaderName);
    auto bakedPixels = [&](const char* picture) {
        auto* sr = MakeSprite(picture, {0, 0, 0});
        renderer->RenderFrame();
        auto bake = renderer->StartBake(sr->sprite(), plain, {0, 0, 0, 0});
        std::vector<std::uint8_t> out;
        if (!bake || !renderer->ContinueBake(*bake, std::int64_t{1} << 40) || !renderer->ReadPixels(*bake->target, out))
            ADD_FAILURE() << picture << ": not baked";
        sr->gameObject()->SetActive(false);
        return out;
    };
    EXPECT_EQ(bakedPixels("Art/big"), pattern.rgba);

    LogCapture log;
    const std::vector<std::uint8_t> cut = bakedPixels("Art/cut");
    ASSERT_EQ(cut.size(), pattern.rgba.size());
    EXPECT_TRUE(std::all_of(cut.begin(), cut.end(), [](std::uint8_t b) { return b == 0; })) << "blank";
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions("cut.png"));
}

// A picture whose file broke while it was held small says so, keeps drawing what it holds
// rather than going blank, and does not try again each frame.
TEST_F(GlScene, APictureWhoseFileBrokeKeepsItsLevelsWhenDrawnLarger) {
    res.WriteSolid("Art/red", 512, 512, 255, 0, 0);
    res.WriteText("Art/red.sprite.json", R"({"ppu": 16})");
    MakeCamera();
    auto* sr = MakeSprite("Art/red", {0, 0, 0});
    sr->transform()->SetLocalScale({1.0f / 32, 1.0f / 32, 1});
    EXPECT_TRUE(Near(DrawAndPixel(45, 80), kRed));
    const std::size_t small = renderer->Backend().Memory().textureBytes;
    res.WriteText("Art/red.png", "not a picture any more");
    LogCapture log;
    sr->transform()->SetLocalScale({1, 1, 1});
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(DrawAndPixel(45, 80), kRed)) << "frame " << i;
    EXPECT_EQ(renderer->Backend().Memory().textureBytes, small);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions("red.png"));
}

// A frame whose sidecar lists the pieces that hold its pixels (with a margin of clear texels
// for the filtering's fringe): only those are drawn, and the screen is the same pixels as the
// whole quad gives, drawn square-on at any scale, flipped or turned over alike. A wrong list is named in one line
// and the picture is drawn whole.
TEST_F(GlScene, APictureDrawnInItsPiecesGivesTheSamePixels) {
    // 64 x 48: a shaded 8-texel border, a clear middle with a half-clear blob in it.
    pd::PngImage frame;
    frame.width = 64;
    frame.height = 48;
    frame.rgba.resize(64 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &frame.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
            const bool border = x < 8 || y < 8 || x >= 56 || y >= 40;
            const bool blob = x >= 20 && x < 30 && y >= 14 && y < 22;
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(border ? 255 - (x + y) % 7 * 20 : blob ? 128 : 0);
        }
    for (const char* name : {"Art/whole", "Art/pieces", "Art/wrong"}) res.Write(name, frame);
    res.WriteText("Art/whole.sprite.json", R"({"ppu": 8})");
    res.WriteText("Art/pieces.sprite.json",
                  R"({"ppu": 8, "pieces": [[0, 0, 64, 12], [0, 36, 64, 12], [0, 12, 12, 24], [52, 12, 12, 24],)"
                  R"( [16, 12, 18, 14]]})");
    res.WriteText("Art/wrong.sprite.json", R"({"ppu": 8, "pieces": [[0, 0, -4, 8]]})");
    res.WriteSolid("Art/red", 8, 8, 255, 0, 0);
    MakeCamera();
    struct Pose {
        float scale, degrees;
        bool flip;
    };
    LogCapture log;
    for (const Pose& pose : {Pose{1, 0, false}, Pose{0.37f, 0, false}, Pose{0.8f, 0, true}, Pose{0.5f, 180, false}}) {
        std::vector<std::vector<std::uint8_t>> shots;
        std::vector<int> quads;
        for (const char* name : {"Art/whole", "Art/pieces", "Art/wrong"}) {
            auto* under = MakeSprite("Art/red", {0.5f, 0.5f, 0});
            under->transform()->SetLocalScale({4, 4, 1});
            auto* top = MakeSprite(name, {0.25f, -0.5f, 0});
            top->SetSortingOrder(10);
            top->SetFlipX(pose.flip);
            top->transform()->SetLocalScale({pose.scale, pose.scale, 1});
            top->transform()->SetLocalRotation(Quat::Euler({0, 0, pose.degrees}));
            for (int i = 0; i < 3; ++i) renderer->RenderFrame();  // levels made on first sight
            quads.push_back(renderer->Stats().quads);
            shots.push_back(Screen());
            for (auto* s : {under, top}) world->DestroyImmediate(s->gameObject());
        }
        EXPECT_TRUE(shots[0] == shots[1]) << "scale " << pose.scale << ", " << pose.degrees << " degrees";
        EXPECT_TRUE(shots[0] == shots[2]);
        EXPECT_EQ(quads[1], quads[0] + 4);
        EXPECT_EQ(quads[2], quads[0]);
    }
    EXPECT_TRUE(log.Mentions("wrong.sprite.json"));
}

// A large picture marked "covers": what lies under its opaque core is left out and the
// core is drawn without blending, and the screen is the same pixels as without the mark.
TEST_F(GlScene, ACoveringPictureHidesWhatIsUnderItsCoreWithTheSamePixels) {
    // 48 x 48: green, a transparent 6-texel border, a half-clear notch in its top edge.
    pd::PngImage cover;
    cover.width = cover.height = 48;
    cover.rgba.resize(48 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            std::uint8_t* p = &cover.rgba[static_cast<std::size_t>((y * 48 + x) * 4)];
            const bool border = x < 6 || y < 6 || x >= 42 || y >= 42;
            p[1] = 255;
            p[3] = border ? 0 : (y < 10 && x > 20 && x < 28 ? 128 : 255);
        }
    res.Write("Art/cover", cover);
    res.Write("Art/cover_plain", cover);
    res.WriteText("Art/cover.sprite.json", R"({"ppu": 16, "covers": true})");
    res.WriteText("Art/cover_plain.sprite.json", R"({"ppu": 16})");
    res.WriteSolid("Art/red", 8, 8, 255, 0, 0);
    res.WriteSolid("Art/white", 64, 8, 255, 255, 255, 200);
    MakeCamera();
    struct Case {
        const char* cover;
        int hidden;
    };
    std::vector<std::vector<std::uint8_t>> shots;
    for (const Case& c : {Case{"Art/cover", 1}, Case{"Art/cover_plain", 0}}) {
        auto* inside = MakeSprite("Art/red", {0, 0, 0});        // wholly under the core
        auto* across = MakeSprite("Art/white", {0, 0.75f, 0});  // across the core's edge: cut in pieces
        auto* top = MakeSprite(c.cover, {0, 0, 0});
        top->SetSortingOrder(10);
        renderer->RenderFrame();
        EXPECT_EQ(renderer->Stats().hidden, c.hidden) << c.cover;
        shots.push_back(Screen());
        for (auto* s : {inside, across, top}) world->DestroyImmediate(s->gameObject());
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    EXPECT_TRUE(shots[0] == shots[1]);
    EXPECT_TRUE(Near(PixelAt(shots[0], 90, 45, 80), kGreen)) << PixelAt(shots[0], 90, 45, 80);
}

TEST_F(GlScene, AHeldBackdropShowsFromItsCopyOnlyWhileNothingInItChanges) {
    res.WriteSolid("Art/veil", 64, 64, 255, 255, 255, 120);
    res.WriteSolid("Art/red", 16, 16, 255, 0, 0);
    res.WriteSolid("Art/green", 16, 16, 0, 255, 0, 200);
    // A dot in the overlay, above the backdrop, moving every frame.
    struct Dot : IRenderSource {
        float x = 0;
        void Submit(const RenderView&, DrawList& list) override {
            const Vec3 c[4] = {{x, 0, 0}, {x, 6, 0}, {x + 6, 6, 0}, {x + 6, 0, 0}};
            const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            list.SubmitQuad(kNoTexture, nullptr, c, uv, {1, 1, 1, 0.5f}, {});
        }
    } dot;
    renderer->AddSource(&dot, RenderStage::Overlay);
    struct Step {
        const char* what;
        bool shownStill;
    };
    // Each step is one frame; the backdrop is the first camera's pass and the second's
    // pictures up to the red square.
    const std::vector<Step> steps = {
        {"first sight", false},
        {"unchanged: copied", false},
        {"shown from the copy", true},
        {"what lies above moves", true},
        {"a tint in the backdrop", false},
        {"copied again", false},
        {"shown again", true},
        {"a picture's pixels", false},
        {"copied", false},
        {"shown", true},
        {"its end hidden", false},
        {"its end back", false},
        {"shown once more", true},
        {"the camera moves", false},
    };
    auto play = [&](bool hold) {
        std::vector<std::vector<std::uint8_t>> shots;
        std::vector<bool> still;
        Camera* back = MakeCamera("back");
        back->SetCullingMask(1u << 0);
        Camera* front = MakeCamera("front");
        front->SetDepth(1);
        front->SetClearFlags(ClearFlags::Nothing);
        front->SetCullingMask(1u << 1);
        SpriteRenderer* veil = MakeSprite("Art/veil", {0, 0, 0}, 0);
        SpriteRenderer* end = MakeSprite("Art/red", {-1, 1, 0}, 1);
        SpriteRenderer* top = MakeSprite("Art/green", {0, 1, 0}, 1);
        top->SetSortingOrder(5);
        BackdropHold held;
        if (hold) held = renderer->HoldBackdrop(end->gameObject());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string what = steps[i].what;
            dot.x = static_cast<float>(i * 5);
            if (what == "what lies above moves") top->transform()->SetPosition({0.5f, 2, 0});
            if (what == "a tint in the backdrop") veil->SetColor({1, 0.5f, 0.5f, 1});
            if (what == "a picture's pixels") {
                const std::vector<std::uint8_t> px(4 * 4 * 4, 90);
                renderer->Backend().UpdateTextureRegion(veil->sprite()->GetTexture()->Id(), 0, 0, 4, 4, px.data());
            }
            if (what == "its end hidden") end->gameObject()->SetActive(false);
            if (what == "its end back") end->gameObject()->SetActive(true);
            if (what == "the camera moves") back->transform()->SetPosition({0.25f, 0, -10});
            renderer->RenderFrame();
            shots.push_back(Screen());
            still.push_back(renderer->BackdropShownStill());
        }
        for (auto* g :
             {back->gameObject(), front->gameObject(), veil->gameObject(), end->gameObject(), top->gameObject()})
            world->DestroyImmediate(g);
        return std::pair{shots, still};
    };
    const int targetsBefore = renderer->Backend().Memory().targets;
    const auto [plain, plainStill] = play(false);
    const auto [held, heldStill] = play(true);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(plain[i] == held[i]) << steps[i].what;
        EXPECT_FALSE(plainStill[i]) << steps[i].what;
        EXPECT_EQ(heldStill[i], steps[i].shownStill) << steps[i].what;
    }
    // The copy's target went with the hold.
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Backend().Memory().targets, targetsBefore);
    renderer->RemoveSource(&dot);
}
