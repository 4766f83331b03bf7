#pragma once
// The main perspective camera of the play scenes: field of view by screen shape, the
// world bound the battle layout reads, the standard glide between places, and the return
// from the doll house (which also resets the doll house's orthographic camera).
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace pd {
class Camera;
}

namespace pd::game {

class CameraController : public Singleton<CameraController> {
    PD_COMPONENT(CameraController)
public:
    CameraController() = default;

    void MoveCamera(Vec3 position, float delay, bool isChangeZ, std::function<void()> action);
    void MoveToDailyBook();
    void DisableMrec();
    void GetCamBounds();

    // 50 degrees from 9:16 wider, 60 for taller screens.
    static float FieldOfViewFor(float aspect);

    Camera* UICam() const;
    Camera* Camera3D() const;

    Ref<Camera> MainCam;
    Ref<Camera> Cam_DollHouse;
    Vec2 Bounds{0, 0};
    RoutineHandle Test;

    static void RegisterType();

protected:
    void Awake() override;
    // The views follow the part of the screen the ads leave, every frame before drawing.
    void LateUpdate() override;
    // Found and measured at run time, not template fields; a copy starts from the same.
    void CopyUnregistered(const Component& original) override {
        const auto& o = static_cast<const CameraController&>(original);
        MainCam = o.MainCam;
        Bounds = o.Bounds;
    }

private:
    Routine DelayedMrec();
    Ref<Camera> _uiCam;
    Ref<Camera> _camera1, _camera2;
};

}  // namespace pd::game
