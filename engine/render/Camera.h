#pragma once
// Camera component: perspective (vertical field of view) or orthographic (half height),
// culling mask (bit N = GameObject layer N), depth order, clear flags and colour, and an
// optional target render texture. It looks along its object's +z with +y up.
//
// Screen points are pixels of the camera's target with the origin at the top left (as
// the input reports them); z is the distance along the view direction. Viewport points
// run 0..1 from the bottom left.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Projection.h"
#include "engine/physics/Ray.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQueue.h"

namespace pd {

class RenderTexture;
class Renderer;

// The part of the target a camera lays its view out in, as fractions of the target from the
// bottom left.
struct CameraRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const CameraRect&) const = default;
};

class Camera : public Component {
    PD_COMPONENT(Camera)
public:
    Camera() = default;

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float orthographicSize() const { return orthographicSize_; }  // half the view height
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    float depth() const { return depth_; }  // lower draws first
    void SetDepth(float d) { depth_ = d; }
    std::uint32_t cullingMask() const { return static_cast<std::uint32_t>(cullingMask_); }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = static_cast<int>(mask); }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> rt) { targetTexture_ = std::move(rt); }

    // Where on its target the view is laid out (all of it by default). The view keeps the
    // shape of that part and carries on past its edges over the rest of the target, so what
    // lies there (a banner's strip) shows the scene going on rather than a bare band.
    // Viewport points are relative to this part; screen points stay pixels of the target.
    const CameraRect& rect() const { return rect_; }
    void SetRect(const CameraRect& r);

    // Size of what it draws into: its render texture, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the part it lays its view out in.
    float aspect() const;

    // Fields and transform as the projection maths take them (aspect from the target).
    CameraProjection GetProjection() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    RenderView MakeView() const;
    // The view for a target of the given size (the renderer knows it while drawing).
    RenderView MakeView(int targetWidth, int targetHeight) const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // Draws this camera once, now, into its target (even while disabled).
    void Render();

    // Pixels the view of this orthographic camera spans on screen when `shownBy` shows what
    // it saw at depth `z` (0 when it cannot tell): how tall a picture of the view needs to be.
    float ShownHeightPixels(const Camera& shownBy, float z) const;
    // A picture of this orthographic camera's view as `shownBy` shows it at depth `z`: as
    // many pixels tall as it spans (16 at least, maxHeight at most), in the shape of maxWidth
    // x maxHeight; that largest size when it cannot tell.
    void ShownPictureSize(const Camera* shownBy, float z, int maxWidth, int maxHeight, int* width, int* height) const;

    // The first running camera tagged "MainCamera"; null if none.
    static Camera* main(const World& world);

    // Reflection of the fields templates set.
    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;

    bool orthographic_ = false;
    float fieldOfView_ = 50;
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    int cullingMask_ = -1;  // all layers; int because templates store it as a number
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    Color backgroundColor_ = Color::Black();
    std::shared_ptr<RenderTexture> targetTexture_;
    std::uint64_t registration_ = 0;  // order among cameras of equal depth
    CameraRect rect_;

    // Screen pixels of a target this size <-> viewport points of the rect.
    Vec2 ScreenToRectViewport(Vec2 screen, Vec2 size) const;
    Vec2 RectViewportToScreen(Vec2 viewport, Vec2 size) const;
};

}  // namespace pd
