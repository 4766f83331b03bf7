// The camera: field of view by screen shape, the glide and the return from the doll house.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/ui/CameraController.h"
#include "tests/game/ui/UiFixture.h"

namespace pd::test {
namespace {

using game::CameraController;

class CameraTest : public UiFixture {
protected:
    CameraController* MakeCamera() {
        GameObject* g = h->world().CreateGameObject("MainCamera");
        // The tests lean on this start: z must still be -65 when a glide ignores it, and y is back
        // at 6 after the doll house.
        g->transform()->SetPosition({0, 6, -65});
        g->AddComponent<Camera>();
        auto* cc = g->AddComponent<CameraController>();
        h->Step();
        return cc;
    }
};

TEST_F(CameraTest, FieldOfViewFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float fov;
    } cases[] = {{1080, 1920, 50}, {1080, 2340, 60}, {540, 960, 50}, {1200, 1920, 50}};
    // Width over height is 0.5625 for 1080x1920 and 540x960, and 0.625 for 1200x1920, which all
    // give 50; the taller 1080x2340, about 0.46, gives 60. The harness is booted at the size
    // before the camera is made.
    for (auto& c : cases) {
        HarnessOptions o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        Boot(o);
        CameraController* cc = MakeCamera();
        EXPECT_EQ(cc->MainCam.Get()->fieldOfView(), c.fov) << c.w << "x" << c.h;
    }
}

TEST_F(CameraTest, ASecondGlideCancelsTheFirstAndItsAction) {
    CameraController* cc = MakeCamera();
    int first = 0, second = 0;
    cc->MoveCamera({10, 0, 0}, 0, false, [&] { ++first; });
    // The first glide is still under way at 0.3 s, so its action has not run when the second
    // replaces it.
    h->StepSeconds(0.3f);
    cc->MoveCamera({-5, 2, 0}, 0, false, [&] { ++second; });
    h->StepSeconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Vec3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, -5, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-3f);
}

TEST_F(CameraTest, ZIsIgnoredUnlessAsked) {
    CameraController* cc = MakeCamera();
    cc->MoveCamera({1, 1, -20}, 0, false, nullptr);
    h->StepSeconds(0.8f);
    EXPECT_NEAR(cc->transform()->position().z, -65, 1e-3f);
    // With the 0.25 s delay, 0.8 s leaves 0.55 s of gliding, which is not enough to arrive; 0.3 s
    // more is.
    cc->MoveCamera({1, 1, -20}, 0.25f, true, nullptr);
    h->StepSeconds(0.8f);
    EXPECT_LT(cc->transform()->position().z, -20.5f);  // still gliding after the delay
    h->StepSeconds(0.3f);
    EXPECT_NEAR(cc->transform()->position().z, -20, 1e-3f);
}

TEST_F(CameraTest, ClosingTheRewardViewSoonAfterLeavingTheDollHouseCancelsTheRequest) {
    CameraController* cc = MakeCamera();
    std::vector<bool> requests;
    ads()->mrec = [&](bool s) { requests.push_back(s); };
    cc->MoveToDailyBook();
    // Half a second is before the request goes out, so closing here must leave the list empty.
    h->StepSeconds(0.5f);
    cc->DisableMrec();
    h->StepSeconds(1.0f);
    EXPECT_TRUE(requests.empty());
    EXPECT_NEAR(cc->transform()->position().y, 6, 1e-3f);

    // The same move without the closing sends one request within 1.1 s, which shows that the
    // earlier silence came from DisableMrec.
    cc->MoveToDailyBook();
    h->StepSeconds(1.1f);
    EXPECT_EQ(requests, std::vector<bool>{true});
}

}  // namespace
}  // namespace pd::test
