/*
 * Sets the perspective cameras' field of view from the screen shape once, in Awake, and measures
 * the world bound from the result. Each LateUpdate refits the main, doll house and two further
 * cameras to the area the ads leave, then places the ad box. Glides are tweens, and a new one
 * first kills those on the same target so that two never pull at one camera. The return from the
 * doll house also starts a delayed ad request, which DisableMrec can cancel through the Test
 * handle.
 */
#include "game/ui/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/Configs.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UiServices.h"

namespace pd::game {

Camera* CameraController::UICam() const {
    return _uiCam.Get();
}
Camera* CameraController::Camera3D() const {
    return _camera1.Get();
}

float CameraController::FieldOfViewFor(float aspect) {
    // The limit is 9/16: 1080 by 1920 gives exactly 0.5625 and 50 degrees, while 1080 by 2400
    // gives 0.45 and 60.
    return aspect >= 0.5625f ? 50.0f : 60.0f;
}

void CameraController::Awake() {
    // Not stored here: Instance() finds the controller when first asked.
    SetValid(true);
    MainCam = GetComponent<Camera>();
    Camera* cam = MainCam.Get();
    if (!cam) return;
    float h = static_cast<float>(cam->pixelHeight());
    // A zero height would divide by zero, so it counts as 9:16 and gets 50 degrees.
    float aspect = h > 0 ? static_cast<float>(cam->pixelWidth()) / h : 0.5625f;
    float fov = FieldOfViewFor(aspect);
    cam->SetFieldOfView(fov);
    if (Camera* c = _camera1.Get()) c->SetFieldOfView(fov);
    if (Camera* c = _camera2.Get()) c->SetFieldOfView(fov);
    // Measured last, because the projection depends on the field of view just set.
    GetCamBounds();
}

void CameraController::LateUpdate() {
    for (const Ref<Camera>& c : {MainCam, _camera1, _camera2, Cam_DollHouse}) SafeArea::FitCamera(c.Get());
    SafeArea::PlaceMrec(world());
}

void CameraController::GetCamBounds() {
    Camera* cam = MainCam.Get();
    if (!cam) return;
    Vec3 p = cam->ViewportToWorldPoint({0, -1, Configs::CAM_Z});
    Bounds = {p.x, p.y};
}

void CameraController::MoveCamera(Vec3 position, float delay, bool isChangeZ, std::function<void()> action) {
    Tweens::Kill(transform());
    // Without isChangeZ the caller's z is ignored and the camera glides to its standard depth.
    Vec3 target{position.x, position.y, isChangeZ ? position.z : Configs::CAM_Z};
    TweenHandle t =
        Tweens::Move(transform(), target, Configs::TRANSITION_TIME).SetDelay(delay).SetEase(Ease::InOutSine);
    // If no tween is running, the camera jumps to the target and the action runs at once, so a
    // caller waiting for it still goes on.
    if (t.IsActive()) {
        t.OnComplete([action = std::move(action)] {
            if (action) action();
        });
    } else {
        transform()->SetPosition(target);
        if (action) action();
    }
}

Routine CameraController::DelayedMrec() {
    co_await Wait(1.0f);
    if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(true);
}

void CameraController::MoveToDailyBook() {
    Camera* main = MainCam.Get();
    Camera* house = Cam_DollHouse.Get();
    if (main) Tweens::Kill(main->transform());
    if (house) {
        Tweens::Kill(house->transform());
        // The size tween below is keyed to the camera and the move to its transform, so both
        // targets need a kill.
        Tweens::Kill(house);
    }
    if (main) Tweens::Move(main->transform(), {0, 6, -65}, 1.0f);
    Test = StartRoutine(this, DelayedMrec());
    if (house) {
        // The lambdas outlive this call, so they hold a Ref and look the camera up each time. Once
        // it is gone, the getter answers 30 and the setter does nothing.
        Ref<Camera> ref(house);
        Tweens::To<float>(
            house,
            [ref] {
                auto* p = ref.Get();
                return p ? p->orthographicSize() : 30.0f;
            },
            [ref](float s) {
                if (Camera* c = ref.Get()) c->SetOrthographicSize(s);
            },
            30.0f, 1.0f);
        Tweens::LocalMove(house->transform(), {0, -5, -10}, 1.0f);
    }
}

void CameraController::DisableMrec() {
    // Cancels a request still waiting out its second; an ad already shown is not hidden by this.
    if (Test) StopRoutine(Test);
}

void CameraController::RegisterType() {
    TypeBuilder<CameraController>("CameraController")
        .Field("_uiCam", &CameraController::_uiCam)
        .Field("Cam_DollHouse", &CameraController::Cam_DollHouse)
        .Field("_camera1", &CameraController::_camera1)
        .Field("_camera2", &CameraController::_camera2);
}

}  // namespace pd::game
