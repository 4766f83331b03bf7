/*
 * Checks the conversions between world, viewport and screen positions, and the rays cast through
 * pixels, for perspective and orthographic cameras. The tests share one portrait screen size and
 * one camera 65 units in front of the z = 0 plane. The first two compare with values worked out by
 * hand; the last turns the camera, sends points out and back, and holds the matrices against the
 * direct conversions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Projection.h"

using namespace pd;

namespace {

const Vec2 kScreen{1080, 1920};

CameraProjection StoryCamera() {
    CameraProjection cam;
    cam.fieldOfView = 50;
    cam.position = {0, 0, -65};
    // Width over height, 0.5625 here; the field of view is the vertical one.
    cam.aspect = kScreen.x / kScreen.y;
    return cam;
}

void ExpectVecNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Projection, ScreenCentreRayFromTheStoryCameraHitsTheOrigin) {
    World world;
    GameObject* g = world.CreateGameObject("Card");
    g->AddComponent<BoxCollider>()->SetSize({2, 2, 0});
    Ray ray = Projection::ScreenPointToRay(StoryCamera(), {540, 960}, kScreen);
    ExpectVecNear(ray.direction, {0, 0, 1}, 1e-6f);
    auto hit = Physics::Raycast(world, ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, g);
    ExpectVecNear(hit->point, {0, 0, 0}, 1e-4f);
}

TEST(Projection, StoryCameraSeesAboutSixtyUnitsHighAtZero) {
    CameraProjection cam = StoryCamera();
    float halfH = 65 * std::tan(25 * kDeg2Rad);  // 30.31
    // The third component is the distance ahead of the camera, so 65 from z = -65 lands on z = 0.
    // Half the height is 30.31 and half the width 17.05.
    ExpectVecNear(Projection::ViewportToWorldPoint(cam, {1, 1, 65}), {halfH * 9 / 16, halfH, 0}, 1e-3f);
    ExpectVecNear(Projection::ViewportToWorldPoint(cam, {0, 0, 65}), {-halfH * 9 / 16, -halfH, 0}, 1e-3f);
    // +x to the right and +y up on screen; screen y runs down from the top.
    Vec3 rightUp = Projection::WorldToScreenPoint(cam, {10, 10, 0}, kScreen);
    EXPECT_GT(rightUp.x, 540);
    EXPECT_LT(rightUp.y, 960);
    EXPECT_NEAR(rightUp.z, 65, 1e-3);
    // Screen (0, 0) is the top left, so y comes out positive, where viewport (0, 0) above gave the
    // bottom left.
    ExpectVecNear(Projection::ScreenToWorldPoint(cam, {0, 0, 65}, kScreen), {-halfH * 9 / 16, halfH, 0}, 1e-3f);
}

TEST(Projection, WorldToScreenAndBackRoundTripsForBothCameraKinds) {
    CameraProjection persp = StoryCamera();
    persp.position = {3, -2, -40};
    persp.rotation = Quat::Euler({10, -20, 5});
    CameraProjection ortho = persp;
    ortho.orthographic = true;
    ortho.orthographicSize = 12;
    for (const CameraProjection& cam : {persp, ortho}) {
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{5, 7, 3}, Vec3{-8, 2, -10}, Vec3{1, -9, 20}}) {
            Vec3 s = Projection::WorldToScreenPoint(cam, p, kScreen);
            // s carries the depth in z; without it a pixel would stand for a whole ray and not one
            // point.
            ExpectVecNear(Projection::ScreenToWorldPoint(cam, s, kScreen), p, 2e-3f);
            // The ray through that pixel passes through the point.
            Ray r = Projection::ScreenPointToRay(cam, s.xy(), kScreen);
            // Distance along the ray to the spot nearest p; a positive value means that p lies
            // ahead of the ray's start.
            float along = Vec3::Dot(p - r.origin, r.direction);
            ExpectVecNear(r.GetPoint(along), p, 2e-3f);
            EXPECT_GT(along, 0);
            // The clip-space matrices agree with the direct maths.
            CameraProjection c = cam;
            c.aspect = kScreen.x / kScreen.y;
            Vec4 clip = Projection::ProjectionMatrix(c) * Vec4(Projection::WorldToCameraMatrix(c).MultiplyPoint(p), 1);
            Vec3 vp = Projection::WorldToViewportPoint(c, p);
            // Dividing by w gives -1 to 1, and the shift and halving bring that to the viewport's
            // 0 to 1: a clip value of 0 becomes 0.5.
            EXPECT_NEAR((clip.x / clip.w + 1) / 2, vp.x, 1e-4);
            EXPECT_NEAR((clip.y / clip.w + 1) / 2, vp.y, 1e-4);
        }
    }
    // Orthographic rays all run parallel to the view direction.
    Ray a = Projection::ScreenPointToRay(ortho, {0, 0}, kScreen);
    Ray b = Projection::ScreenPointToRay(ortho, {1080, 1920}, kScreen);
    ExpectVecNear(a.direction, b.direction, 1e-6f);
    ExpectVecNear(a.direction, ortho.rotation * Vec3{0, 0, 1}, 1e-5f);
}

}  // namespace
