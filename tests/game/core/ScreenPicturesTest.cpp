// A screen's pictures stay in memory while it is up, unseen or not, and give their memory back
// once it is not; a view hidden whole gives its pictures back at once.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ScreenPictures.h"
#include "tests/harness/GameHarness.h"

using namespace pd;

namespace {

// A bare component that owns the pictures under test. Pieces are parented under its transform, so
// passing its game object to Hold or Closed covers them too.
class Screen : public Component {
    PD_COMPONENT(Screen)
public:
    game::ScreenPictures pictures;
};

class ScreenPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.hasGpu()) GTEST_SKIP() << "no EGL here";
        auto* cam = h.world().CreateGameObject("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographic(true);
        screen = h.world().CreateGameObject("Screen")->AddComponent<Screen>();
        // The baseline is read after the camera and screen exist but before any piece does, so
        // whatever Bytes() shows above it later belongs to pictures.
        none = Bytes();
    }
    // A picture on the screen, drawn once and then hidden, as a screen's piece not yet shown.
    SpriteRenderer* Piece(const char* resourcePath) {
        auto* go = h.world().CreateGameObject(resourcePath);
        go->transform()->SetParent(screen->transform(), false);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(h.renderer().LoadSprite(resourcePath));
        // The frame has to run before the caller reads Bytes(), and while the piece is still
        // enabled, so that the count includes this picture as drawn.
        h.Step();
        return sr;
    }
    std::size_t Bytes() { return h.renderer().Backend().Memory().textureBytes; }

    test::GameHarness h{test::HarnessOptions::Gpu(90, 160)};
    Screen* screen = nullptr;
    std::size_t none = 0;
};

TEST_F(ScreenPicturesTest, PicturesStayWhileTheScreenIsUpAndGoOnceItIsNot) {
    SpriteRenderer* piece = Piece("Art/ui/buttons/close");
    const std::size_t held = Bytes();
    ASSERT_GT(held, none);
    piece->SetEnabled(false);  // unseen: only the hold keeps it
    bool up = true;
    bool closed = false;
    screen->pictures.Hold(screen, {screen->gameObject()}, [&up] { return up; },
                          {.oneAFrame = true, .onClosed = [&closed] { closed = true; }});
    // Three times the idle limit passes with the piece disabled, so an unchanged byte count can't
    // be put down to the idle release not being due yet.
    h.Step(3 * kIdleFramesBeforeRelease);
    EXPECT_EQ(Bytes(), held) << "kept while the screen is up";
    EXPECT_TRUE(screen->pictures.Holding());

    up = false;
    // A fall of the callback's answer must be noticed within kLookFrames + 1 frames.
    h.Step(game::ScreenPictures::kLookFrames + 1);
    EXPECT_EQ(Bytes(), none) << "given back once the screen is not up, without the idle wait";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(screen->pictures.Holding());
}

TEST_F(ScreenPicturesTest, ClosingKeepsWhatACameraStillDrawsAndAHiddenViewGivesAllBack) {
    SpriteRenderer* shown = Piece("Art/ui/buttons/close");
    // Kept as a difference from the baseline and taken before the second piece exists, so the sums
    // below separate the two pictures.
    const std::size_t one = Bytes() - none;
    SpriteRenderer* hidden = Piece("Art/ui/buttons/back");
    hidden->SetEnabled(false);
    screen->pictures.Hold(screen, {screen->gameObject()}, [] { return true; });
    h.Step(game::ScreenPictures::kLookFrames * 2);
    screen->pictures.Close();
    EXPECT_FALSE(screen->pictures.Holding());
    EXPECT_EQ(Bytes(), none + one) << "the drawn one stays, the unseen one goes";

    // The hold has already ended and the first piece is still enabled, so this static call works
    // without a hold and also frees what a camera has just drawn.
    game::ScreenPictures::Closed(screen->gameObject());
    EXPECT_EQ(Bytes(), none) << "a view hidden whole gives back what it drew a frame ago";
    shown->SetEnabled(true);
    // Freeing the memory leaves the sprite component usable: one more drawn frame brings its bytes
    // back.
    h.Step();
    EXPECT_EQ(Bytes(), none + one) << "drawn again, it comes back";
}

}  // namespace
