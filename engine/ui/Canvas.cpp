/*
 * Registers enabled canvases with the UISystem and fits root screen-space canvases to a screen
 * size. UpdatePlacement picks a scale, sizes the RectTransform in canvas units, then positions,
 * turns and scales the transform either in screen pixels or in front of a camera. Nested canvases
 * are left alone by it, and world-space ones only have their scale set to 1.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace pd {

namespace {
bool Near(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}
// A quaternion and its negative are the same rotation, so the sign of the dot product is ignored.
bool Near(Quat a, Quat b) {
    return std::fabs(Quat::Dot(a, b)) > 1 - 1e-7f;
}
}  // namespace

Camera* Canvas::worldCamera() const {
    return worldCamera_.Get();
}
void Canvas::SetWorldCamera(Camera* cam) {
    worldCamera_ = cam;
}

// A camera canvas falls back to overlay as soon as its camera reference is empty. UpdatePlacement
// relies on this: past its world-space return, a canvas that is not overlay has a camera.
bool Canvas::IsOverlay() const {
    return renderMode_ == CanvasRenderMode::ScreenSpaceOverlay ||
           (renderMode_ == CanvasRenderMode::ScreenSpaceCamera && !worldCamera());
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    for (; p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Keeps climbing after a match so the topmost canvas wins; with none above, it returns this one.
// The const_cast is there because the result is not const.
Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) top = c;
    return top;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

// Placement sizes the canvas through its RectTransform, so one is added if the object has none.
void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// registered_ is set only when a UISystem was found, so OnDisable does not unregister a canvas
// that never got in. OnDisable looks the system up again and clears the flag even if it is gone.
void Canvas::OnEnable() {
    if (UISystem* ui = UISystem::Of(world())) {
        ui->Register(this);
        registered_ = true;
    }
}

void Canvas::OnDisable() {
    if (registered_)
        if (UISystem* ui = UISystem::Of(world())) ui->Unregister(this);
    registered_ = false;
}

// Example for a root overlay canvas at constant pixel size with factor 2 on a 1080 x 1920 screen:
// the canvas becomes 540 x 960 units, its centre goes to (540, 960) and each unit spans 2 pixels.
void Canvas::UpdatePlacement(int screenWidth, int screenHeight) {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (renderMode_ == CanvasRenderMode::WorldSpace) {
        currentScale_ = 1;
        return;
    }
    // At least 1 pixel each way, so a zero-sized screen does not give a canvas with no height to
    // divide by below.
    Vec2 screen{static_cast<float>(std::max(1, screenWidth)), static_cast<float>(std::max(1, screenHeight))};
    float s = scaleMode_ == CanvasScaleMode::ConstantPixelSize
                  ? scaleFactor_
                  : CanvasScaleFactor(screen, referenceResolution_, screenMatchMode_, matchWidthOrHeight_);
    // Written as a negated test so that NaN falls back to 1 along with zero and negative scales.
    if (!(s > 0)) s = 1;
    currentScale_ = s;
    placedScreen_ = screen;
    Vec2 size = screen / s;
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    // The position computed below is the centre of the screen or view, so the pivot has to be the
    // centre of the rect.
    if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});

    Transform* t = transform();
    Vec3 pos;
    Quat rot;
    float unit;  // world units per canvas unit
    if (IsOverlay()) {
        pos = {screen.x * 0.5f, screen.y * 0.5f, 0};
        rot = Quat::Identity();
        unit = s;
    } else {
        Camera* cam = worldCamera();
        const Transform* ct = cam->transform();
        pos = ct->position() + ct->forward() * planeDistance_;
        rot = ct->rotation();
        // Half the height the camera sees at the canvas plane. For a perspective camera with a 60
        // degree field of view at distance 100 it is 100 * tan(30), about 57.7.
        float halfH = cam->orthographic() ? cam->orthographicSize()
                                          : planeDistance_ * std::tan(cam->fieldOfView() * kDeg2Rad * 0.5f);
        // Makes the canvas height fill the view: an orthographic size of 5 and a height of 1920
        // units give 10 / 1920, about 0.0052 world units per canvas unit. Width gets the same
        // scale.
        unit = 2 * halfH / size.y;
    }
    // The scale wanted is in world terms but is set locally, so the parent's scale is divided out:
    // a unit of 2 under a parent scaled by 4 needs a local 0.5. A parent axis scaled to almost
    // zero is skipped instead of divided by. Overlay canvases keep a depth scale of 1.
    Vec3 parentScale = t->parent() ? t->parent()->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    Vec3 local{div(unit, parentScale.x), div(unit, parentScale.y), div(IsOverlay() ? 1.0f : unit, parentScale.z)};
    // Written only when they differ noticeably, so placing the canvas again for an unchanged
    // screen and camera leaves the transform untouched.
    if (!Near(t->position(), pos)) t->SetPosition(pos);
    if (!Near(t->rotation(), rot)) t->SetRotation(rot);
    if (!Near(t->localScale(), local)) t->SetLocalScale(local);
    rt->Sync();
}

// The enums are registered under their own names, such as RenderMode for CanvasRenderMode, each
// only if its type is not there yet. The computed scale and placed screen size are left out, since
// UpdatePlacement works them out again.
void Canvas::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("Canvas")) return;
    if (!reg.FindEnum(typeid(CanvasRenderMode)))
        reg.AddEnum<CanvasRenderMode>("RenderMode",
                                      {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    if (!reg.FindEnum(typeid(CanvasScaleMode)))
        reg.AddEnum<CanvasScaleMode>("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    if (!reg.FindEnum(typeid(ScreenMatchMode)))
        reg.AddEnum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    TypeBuilder<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("sortingLayerName", &Canvas::sortingLayerName_)
        .Field("scaleMode", &Canvas::scaleMode_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("screenMatchMode", &Canvas::screenMatchMode_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("dynamicPixelsPerUnit", &Canvas::dynamicPixelsPerUnit_);
}

}  // namespace pd
