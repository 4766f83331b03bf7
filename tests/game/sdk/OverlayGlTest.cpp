// The test ad and the consent form drawn headless through EGL and read back.
#include <cstdlib>

#include "SdkFixture.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/store/Png.h"
#include "engine/ui/text/Font.h"
#include "game/sdk/MediationManager.h"
#include "platform/AdNetworkService.h"
#include "platform/ConsentService.h"
#include "platform/MediationService.h"

using NimbrelSDK::MediationManager;

// Draws the overlay into an off-screen surface and checks single pixels of the picture read back.
// It builds its own world with a renderer, and has no pointer input, so nothing can be tapped
// here.
class OverlayGl : public SdkFixture {
protected:
    // 540 pixels across a screen 360 units wide make 1.5 pixels per unit, the factor used in the
    // positions below.
    static constexpr int kW = 540, kH = 960;
    void SetUp() override {
        SdkFixture::SetUp();
        pd::ContextOptions o;
        o.mode = pd::RenderMode::Headless;
        o.width = kW;
        o.height = kH;
        std::string err;
        context_ = pd::GraphicsContext::Create(o, &err);
        // Skipping in SetUp leaves out the test body but not TearDown, which therefore has to work
        // with a null context.
        if (!context_) GTEST_SKIP() << "no headless GL here: " << err;
    }
    void TearDown() override {
        // Renderer and world must go while the graphics context still exists. The base TearDown
        // calls Shutdown again, which then finds nothing left to release.
        Shutdown();
        context_.reset();
        SdkFixture::TearDown();
    }
    // The base Shutdown calls this after dropping the interface, which draws through the renderer,
    // and before dropping the world the renderer is attached to.
    void ReleaseWorldServices() override { renderer_.reset(); }
    // Takes the place of Boot, which knows no renderer. The interface and its font are ready
    // before the SDK is installed.
    void BootDrawn() {
        Shutdown();
        world_ = std::make_unique<pd::World>();
        renderer_ = std::make_unique<pd::Renderer>(*context_, std::filesystem::path(PD_TEST_ASSETS));
        renderer_->Attach(*world_);
        ui_ = std::make_unique<pd::UISystem>(*world_);
        ui_->SetRenderer(renderer_.get());
        ui_->SetDefaultFont(pd::Font::LoadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"));
        hooks_ = std::make_shared<FakeHooks>();
        pd::platform::Options o;
        o.dataDir = dir_.string();
        o.resourcesDir = PD_TEST_ASSETS;
        o.consent = defaultConsent_;
        rt_ = NimbrelSDK::Install(*world_, o, hooks_);
    }
    struct Px {
        int r, g, b;
    };
    Px At(int x, int y) const {
        // Four bytes per pixel, row after row from the top: At(2, 1) reads from byte (540 + 2) * 4
        // = 2168. Draw must have filled the buffer first.
        const uint8_t* p = &px_[static_cast<size_t>((y * kW + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    void Draw(const char* name) {
        renderer_->RenderFrame();
        ASSERT_TRUE(renderer_->ReadScreen(px_));
        // With this variable set to a folder, each picture is also saved there for looking at. The
        // checks do not depend on it.
        if (const char* dir = std::getenv("PD_UI_SHOTS")) {
            pd::PngImage img;
            img.width = kW;
            img.height = kH;
            img.rgba = px_;
            pd::SavePng(std::filesystem::path(dir) / (std::string(name) + ".png"), img, nullptr);
        }
    }
    std::unique_ptr<pd::GraphicsContext> context_;
    std::unique_ptr<pd::Renderer> renderer_;
    std::vector<uint8_t> px_;
};

TEST_F(OverlayGl, TestAdCoversTheScreenWithItsCard) {
    BootDrawn();
    Step(2);
    MediationManager::ShowInterstitials(true);
    Step(1.0f / 60);
    Draw("interstitial");
    Px corner = At(5, 5), card = At(kW / 2, 790), header = At(kW / 2 + 200, 190);
    // The three channels add up to 765 at most, so below 90 is close to black and above 700 close
    // to white.
    EXPECT_LT(corner.r + corner.g + corner.b, 90) << "the dark scrim over the game";
    EXPECT_GT(card.r + card.g + card.b, 700) << "the light card in the middle";
    EXPECT_GT(header.r, header.g + 60) << "the pink header with the kind of ad";
}

TEST_F(OverlayGl, BannerStripAndMediumRectangle) {
    BootDrawn();
    Step(2);
    MediationManager::ShowBanner(true);
    auto mrec = platform().adNetwork().CreateBannerView("mrec", pd::platform::AdSize::MediumRectangle(), 100, 55);
    mrec->LoadAd();
    mrec->Show();
    Step(1.5);
    Draw("banner");
    // The strip is 50 units, or 75 pixels, high: 10 pixels from the bottom lies inside it and 100
    // pixels lies above it.
    Px strip = At(kW - 20, kH - 10);
    EXPECT_NEAR(strip.r, 56, 20);
    EXPECT_NEAR(strip.b, 92, 20);
    Px above = At(kW / 2, kH - 100);
    EXPECT_LT(above.r + above.g + above.b, 30) << "nothing above the 50-unit strip";
    // 300 x 250 units at (100, 55), kept on the 360-unit-wide screen: x 60..360, y 55..305.
    Px box = At(kW - 10, static_cast<int>(55 * 1.5 + 250 * 1.5 - 10)),
       outside = At(static_cast<int>(60 * 1.5 - 10), 200);
    // The box asked for x 100..400, past the right edge, and was moved left to fit. Its edge is at
    // pixel 90, so the outside sample at 80 must stay dark, and the other lies 10 pixels above its
    // lower edge.
    EXPECT_GT(box.r + box.g + box.b, 700);
    EXPECT_LT(outside.r + outside.g + outside.b, 30);
}

TEST_F(OverlayGl, ConsentForm) {
    // Has to be emptied before the launch, because BootDrawn copies it into the options. With the
    // usual "accept" the question would be answered already.
    defaultConsent_ = "";
    BootDrawn();
    platform().consent().Update({}, nullptr);
    Step(0.5);
    platform().consent().LoadAndShowConsentFormIfRequired(nullptr);
    Step(1.0f / 60);
    Draw("consent");
    Px panel = At(kW / 2, 560), accept = At(120, 642);
    EXPECT_GT(panel.r + panel.g + panel.b, 700);
    // The accept button is recognised by its red standing well above its green.
    EXPECT_GT(accept.r, accept.g + 60);
}
