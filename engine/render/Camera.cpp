/*
 * Turns a camera's fields, its transform and the size of its target into projection data, and uses
 * that to build render views and to convert between world, viewport and screen points. Nearly
 * everything goes through GetProjection, which reads the current state afresh on each call, so
 * nothing here needs refreshing after a setter. The rect enters twice: in the aspect, and in the
 * mapping between rect-relative viewport points and pixels of the whole target. The renderer is
 * looked up through the world on each use, and its absence is tolerated.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace pd {

// A target texture wins over the screen; with neither texture nor renderer the size falls back to
// 1 pixel.
int Camera::pixelWidth() const {
    if (targetTexture_) return targetTexture_->Width();
    const Renderer* r = Renderer::Of(world());
    return r ? r->ScreenWidth() : 1;
}

int Camera::pixelHeight() const {
    if (targetTexture_) return targetTexture_->Height();
    const Renderer* r = Renderer::Of(world());
    return r ? r->ScreenHeight() : 1;
}

// Size is clamped before position because the position's upper limit depends on it: x 0.5 with
// width 0.8 becomes x 0.2. The 0.01 minimum keeps ScreenToRectViewport from dividing by zero.
void Camera::SetRect(const CameraRect& r) {
    CameraRect c;
    c.width = std::clamp(r.width, 0.01f, 1.0f);
    c.height = std::clamp(r.height, 0.01f, 1.0f);
    c.x = std::clamp(r.x, 0.0f, 1.0f - c.width);
    c.y = std::clamp(r.y, 0.0f, 1.0f - c.height);
    rect_ = c;
}

// On a 1080x1920 target with rect height 0.9 this gives 1080 / 1728 = 0.625.
float Camera::aspect() const {
    float h = static_cast<float>(pixelHeight()) * rect_.height;
    return h > 0 ? static_cast<float>(pixelWidth()) * rect_.width / h : 1.0f;
}

// With rect y 0.1 and height 0.9, a full-target y of 0.55 becomes 0.5. Points outside the rect are
// not clamped and land outside 0..1.
Vec2 Camera::ScreenToRectViewport(Vec2 screen, Vec2 size) const {
    Vec2 full = Projection::ScreenToViewportPoint(screen, size);
    return {(full.x - rect_.x) / rect_.width, (full.y - rect_.y) / rect_.height};
}

Vec2 Camera::RectViewportToScreen(Vec2 vp, Vec2 size) const {
    return Projection::ViewportToScreenPoint({rect_.x + vp.x * rect_.width, rect_.y + vp.y * rect_.height}, size);
}

// Limits are applied to the copy only, so the getters still return what was set. A near plane of 0
// becomes 0.01, and a far plane not beyond near becomes near + 1.
CameraProjection Camera::GetProjection() const {
    CameraProjection p;
    p.orthographic = orthographic_;
    p.fieldOfView = std::clamp(fieldOfView_, 0.01f, 179.0f);
    p.orthographicSize = orthographicSize_;
    p.nearClip = near_ > 0 ? near_ : 0.01f;
    p.farClip = far_ > p.nearClip ? far_ : p.nearClip + 1;
    p.aspect = aspect();
    if (const Transform* t = transform()) {
        p.position = t->position();
        p.rotation = t->rotation();
    }
    return p;
}

Mat4 Camera::worldToCameraMatrix() const {
    return Projection::WorldToCameraMatrix(GetProjection());
}

Mat4 Camera::projectionMatrix() const {
    return Projection::ProjectionMatrix(GetProjection());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    CameraProjection p = GetProjection();
    p.aspect = aspect;
    return Projection::ProjectionMatrix(p);
}

RenderView Camera::MakeView() const {
    return MakeView(pixelWidth(), pixelHeight());
}

RenderView Camera::MakeView(int w, int h) const {
    CameraProjection p = GetProjection();
    const float rh = static_cast<float>(h) * rect_.height;
    // Replaces the aspect from GetProjection, since w and h may differ from the camera's own
    // target size.
    p.aspect = rh > 0 ? static_cast<float>(w) * rect_.width / rh : 1.0f;
    RenderView v;
    v.camera = this;
    v.view = Projection::WorldToCameraMatrix(p);
    v.projection = Projection::ProjectionMatrix(p);
    if (rect_ != CameraRect{}) {
        // Squeeze the view into the rect, off centre; what falls outside still draws.
        Mat4 toRect;
        toRect.at(0, 0) = rect_.width;
        toRect.at(1, 1) = rect_.height;
        // Clip space spans -1..1, hence the doubling. For y 0.1 and height 0.9 the offset is 0.1,
        // so clip -1 moves to -0.8 (viewport 0.1) and +1 stays at 1.
        toRect.at(0, 3) = 2 * rect_.x + rect_.width - 1;
        toRect.at(1, 3) = 2 * rect_.y + rect_.height - 1;
        // The rect matrix goes on the left so that it acts after the projection.
        v.projection = toRect * v.projection;
    }
    v.viewProjection = v.projection * v.view;
    v.cullingMask = cullingMask();
    v.targetWidth = w;
    v.targetHeight = h;
    v.toScreen = !targetTexture_;
    v.orthographic = orthographic_;
    v.position = p.position;
    v.forward = p.rotation.Normalized() * Vec3{0, 0, 1};
    return v;
}

namespace {
// At least one pixel each way, so the conversions never receive a zero size.
Vec2 SizeOf(const Camera& c) {
    return {static_cast<float>(std::max(1, c.pixelWidth())), static_cast<float>(std::max(1, c.pixelHeight()))};
}
}  // namespace

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    return Projection::WorldToViewportPoint(GetProjection(), world);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = Projection::WorldToViewportPoint(GetProjection(), world);
    Vec2 px = RectViewportToScreen(vp.xy(), SizeOf(*this));
    return {px.x, px.y, vp.z};
}

// Projects the top and bottom of this camera's view, centred on the other camera's eye, and
// measures the gap. With half height 5, seen by an upright orthographic camera of half height 10
// on a full 1920-pixel target, that is 960.
float Camera::ShownHeightPixels(const Camera& shownBy, float z) const {
    if (!orthographic_) return 0;
    const Vec3 eye = shownBy.transform()->position();
    const float shown = std::fabs(shownBy.WorldToScreenPoint({eye.x, eye.y + orthographicSize_, z}).y -
                                  shownBy.WorldToScreenPoint({eye.x, eye.y - orthographicSize_, z}).y);
    // The comparison is also false for NaN, which then yields 0.
    return shown > 0 ? shown : 0;
}

// The outputs start at the largest size, so the early return leaves a valid answer. With limits
// 1080x1920, a shown height of 959.2 gives 540x960.
void Camera::ShownPictureSize(const Camera* shownBy, float z, int maxWidth, int maxHeight, int* width,
                              int* height) const {
    *width = maxWidth;
    *height = maxHeight;
    const float shown = shownBy ? ShownHeightPixels(*shownBy, z) : 0.0f;
    if (!(shown > 0)) return;
    *height = std::clamp(static_cast<int>(std::ceil(shown)), 16, maxHeight);
    *width = std::max(1, static_cast<int>(std::lround(static_cast<double>(*height) * maxWidth / maxHeight)));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    return Projection::ViewportToWorldPoint(GetProjection(), vp);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec2 vp = ScreenToRectViewport(s.xy(), SizeOf(*this));
    return Projection::ViewportToWorldPoint(GetProjection(), {vp.x, vp.y, s.z});
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    return Projection::ViewportPointToRay(GetProjection(), vp);
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    return Projection::ViewportPointToRay(GetProjection(), ScreenToRectViewport(s, SizeOf(*this)));
}

void Camera::Render() {
    if (Renderer* r = Renderer::Of(world())) r->RenderCamera(*this);
}

Camera* Camera::main(const World& world) {
    Renderer* r = Renderer::Of(world);
    return r ? r->MainCamera() : nullptr;
}

// The renderer is handed a raw pointer, so OnDisable has to take it back.
void Camera::OnEnable() {
    if (Renderer* r = Renderer::Of(world())) r->Register(this);
}

void Camera::OnDisable() {
    if (Renderer* r = Renderer::Of(world())) r->Unregister(this);
}

// Later calls return at the first check. The enum has its own check because it can be present
// before the camera type is.
void Camera::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("Camera")) return;
    if (!reg.FindEnum(typeid(ClearFlags)))
        reg.AddEnum<ClearFlags>("CameraClearFlags", {{"SolidColor", static_cast<int>(ClearFlags::SolidColor)},
                                                     {"Depth", static_cast<int>(ClearFlags::DepthOnly)},
                                                     {"Nothing", static_cast<int>(ClearFlags::Nothing)}});
    TypeBuilder<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("depth", &Camera::depth_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("clearFlags", &Camera::clearFlags_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("targetTexture", &Camera::targetTexture_);
}

}  // namespace pd
