#pragma once
// Camera projection maths, free of any renderer: the Camera component fills a
// CameraProjection from its fields and transform and calls these.
//
// A camera looks down its local +z with +y up and +x to the right on screen. Viewport
// points run 0..1 from the bottom left; screen points are pixels from the top left, as
// SDL reports them. A point's z is its depth: the distance along the view direction.
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace pd {

struct CameraProjection {
    bool orthographic = false;
    float fieldOfView = 50;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000;
    float aspect = 9.0f / 16.0f;  // width / height; screen functions take it from the screen size
    Vec3 position;
    Quat rotation;  // scale plays no part in a camera
};

namespace Projection {

// World to camera space (camera at the origin looking down +z) and camera space to clip
// space (GL conventions: x, y, z in -1..1 after the divide).
Mat4 WorldToCameraMatrix(const CameraProjection& cam);
Mat4 ProjectionMatrix(const CameraProjection& cam);

// Viewport (x, y 0..1 from the bottom left, z depth) to camera space and back.
Vec3 ViewportToCameraPoint(const CameraProjection& cam, Vec3 viewport);
Vec3 CameraToViewportPoint(const CameraProjection& cam, Vec3 cameraPoint);

Vec3 ViewportToWorldPoint(const CameraProjection& cam, Vec3 viewport);
Vec3 WorldToViewportPoint(const CameraProjection& cam, Vec3 world);
// Starts on the near plane, like a tap seen through the lens.
Ray ViewportPointToRay(const CameraProjection& cam, Vec2 viewport);

// Pixels (top-left origin) <-> viewport (bottom-left origin).
Vec2 ScreenToViewportPoint(Vec2 screenPx, Vec2 screenSize);
Vec2 ViewportToScreenPoint(Vec2 viewport, Vec2 screenSize);

// Screen forms: the aspect comes from screenSize (a render texture passes its own size).
Ray ScreenPointToRay(const CameraProjection& cam, Vec2 screenPx, Vec2 screenSize);
// Pixels from the top left plus depth.
Vec3 WorldToScreenPoint(const CameraProjection& cam, Vec3 world, Vec2 screenSize);
// screen.z is the depth of the wanted point.
Vec3 ScreenToWorldPoint(const CameraProjection& cam, Vec3 screen, Vec2 screenSize);

}  // namespace Projection
}  // namespace pd
