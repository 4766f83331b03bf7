/*
 * Converts points between world, camera, viewport and screen space, and builds the matching
 * matrices and picking rays, from nothing but a CameraProjection passed in. World conversions go
 * through camera space, where HalfHeight gives the size of the view at a depth; screen conversions
 * go through viewport space, which flips y. The screen forms first replace the aspect by that of
 * the screen size, so both steps agree on the picture's shape.
 */
#include "engine/physics/Projection.h"

#include <cmath>

namespace pd::Projection {
namespace {
// Half the view height at a depth.
float HalfHeight(const CameraProjection& cam, float depth) {
    // An orthographic view is equally tall at every depth. In perspective it grows with depth: a
    // 90 degree field at depth 2 gives 2 * tan(45) = 2.
    if (cam.orthographic) return cam.orthographicSize;
    return depth * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
}
CameraProjection WithScreen(CameraProjection cam, Vec2 screenSize) {
    // Works on a copy; an empty screen size leaves the camera's own aspect in place.
    if (screenSize.x > 0 && screenSize.y > 0) cam.aspect = screenSize.x / screenSize.y;
    return cam;
}
}  // namespace

Mat4 WorldToCameraMatrix(const CameraProjection& cam) {
    return Mat4::TRS(cam.position, cam.rotation.Normalized(), Vec3::One()).Inverse();
}

Mat4 ProjectionMatrix(const CameraProjection& cam) {
    if (cam.orthographic) return Mat4::Ortho(cam.orthographicSize, cam.aspect, cam.nearClip, cam.farClip);
    return Mat4::Perspective(cam.fieldOfView, cam.aspect, cam.nearClip, cam.farClip);
}

Vec3 ViewportToCameraPoint(const CameraProjection& cam, Vec3 vp) {
    float halfH = HalfHeight(cam, vp.z);
    float halfW = halfH * cam.aspect;
    // Maps 0..1 to -1..1 and scales by the half extents: x 0.75 with a half width of 10 gives 0.5
    // * 10 = 5.
    return {(vp.x * 2 - 1) * halfW, (vp.y * 2 - 1) * halfH, vp.z};
}

// Undoes ViewportToCameraPoint. Behind a perspective camera the half extents turn negative and
// mirror x and y, so such a point can still land within 0..1; callers must check z for its sign.
Vec3 CameraToViewportPoint(const CameraProjection& cam, Vec3 p) {
    float halfH = HalfHeight(cam, p.z);
    // A point in the camera's own plane has no perspective image; keep the numbers finite.
    if (std::fabs(halfH) < 1e-12f) halfH = halfH < 0 ? -1e-12f : 1e-12f;
    float halfW = halfH * cam.aspect;
    if (std::fabs(halfW) < 1e-12f) halfW = 1e-12f;
    return {(p.x / halfW + 1) * 0.5f, (p.y / halfH + 1) * 0.5f, p.z};
}

Vec3 ViewportToWorldPoint(const CameraProjection& cam, Vec3 viewport) {
    return cam.position + cam.rotation.Normalized() * ViewportToCameraPoint(cam, viewport);
}

Vec3 WorldToViewportPoint(const CameraProjection& cam, Vec3 world) {
    Vec3 local = cam.rotation.Normalized().Inverse() * (world - cam.position);
    return CameraToViewportPoint(cam, local);
}

Ray ViewportPointToRay(const CameraProjection& cam, Vec2 viewport) {
    Quat rot = cam.rotation.Normalized();
    Vec3 nearPoint = ViewportToCameraPoint(cam, {viewport.x, viewport.y, cam.nearClip});
    Ray r;
    r.origin = cam.position + rot * nearPoint;
    // The eye is the origin of camera space, so the near-plane point is itself the perspective
    // direction. Orthographic rays are parallel and differ only in origin.
    Vec3 dir = cam.orthographic ? Vec3{0, 0, 1} : nearPoint.Normalized();
    if (dir.SqrLength() == 0) dir = {0, 0, 1};  // near plane at 0: look straight ahead
    r.direction = (rot * dir).Normalized();
    return r;
}

Vec2 ScreenToViewportPoint(Vec2 px, Vec2 size) {
    float w = size.x > 0 ? size.x : 1, h = size.y > 0 ? size.y : 1;
    // In a 200 x 100 picture, pixel (50, 25) becomes (0.25, 0.75). An empty side counts as 1 to
    // avoid dividing by zero.
    return {px.x / w, 1 - px.y / h};
}

Vec2 ViewportToScreenPoint(Vec2 vp, Vec2 size) {
    return {vp.x * size.x, (1 - vp.y) * size.y};
}

Ray ScreenPointToRay(const CameraProjection& cam, Vec2 screenPx, Vec2 screenSize) {
    return ViewportPointToRay(WithScreen(cam, screenSize), ScreenToViewportPoint(screenPx, screenSize));
}

Vec3 WorldToScreenPoint(const CameraProjection& cam, Vec3 world, Vec2 screenSize) {
    Vec3 vp = WorldToViewportPoint(WithScreen(cam, screenSize), world);
    Vec2 px = ViewportToScreenPoint(vp.xy(), screenSize);
    return {px.x, px.y, vp.z};
}

Vec3 ScreenToWorldPoint(const CameraProjection& cam, Vec3 screen, Vec2 screenSize) {
    Vec2 vp = ScreenToViewportPoint(screen.xy(), screenSize);
    // In perspective a screen.z of 0 gives the camera's position for any pixel, so pass a real
    // depth.
    return ViewportToWorldPoint(WithScreen(cam, screenSize), {vp.x, vp.y, screen.z});
}

}  // namespace pd::Projection
