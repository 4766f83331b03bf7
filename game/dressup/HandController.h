#pragma once
// The on-screen hand that does the carrying: it flies to a tapped item, grabs it, follows
// the finger and on release puts it back, delivers it to the doll or keeps holding it. The
// story and the makeup kit also move it by script.
#include <cstdint>
#include <functional>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"

namespace pd {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace pd

namespace pd::game {

class ItemWearable;
class ModelController;

class HandController : public Component {
    PD_COMPONENT(HandController)
public:
    using Callback = std::function<void()>;
    static constexpr float DROP_THRESHOLD = 5.0f;
    static constexpr float HAND_SPEED = 0.15f;
    static constexpr const char* STATE_PICK = "Pick";
    static constexpr const char* STATE_RELEASE = "Release";
    static constexpr const char* STATE_CLICK = "Click";
    static constexpr const char* STATE_IDLE = "Idle";

    void EnableHand();
    void PickItem(ItemWearable* item);
    void CancelPick();
    void DropItem();
    void EquipItem();
    void CheckDrop();
    ModelController* GetModel() const;
    void CancelAnim();
    void DragHand();
    // Follows the pointer: where it hits the hand's layers, the hand moves towards it.
    void GetTouchPos();
    // The makeup kit's drag of a scripted step: the same follow.
    void ScriptedDrag();
    void ScriptedPick(Transform* item);
    // Back to hanging from above (the carrying pose), at once or over `duration`.
    void StraightenUp(float duration = 0);
    // How a makeup piece is held: turned half round, from below.
    static constexpr float kMakeupHold = 180.0f;
    void PickMakeup(Transform* item, float scale, float rotation, Callback callback);
    void StartJiggling();
    void MoveHand(Vec3 pos, float duration, Callback callback);
    void ScaleModel(float duration);

    ItemWearable* ItemHold() const;
    Vec3 defaultPos() const { return _defaultPos; }

    Vec3 TouchPos;
    bool IsHold = false;
    bool Interactable = false;
    bool IsEnableDrop = true;

    static void RegisterType();

    // ---- authored
    Ref<Animator> _animator;
    Ref<Camera> _camera;
    int _layerMask = 1 << 2;
    Ref<GameObject> _bg;
    std::vector<Vec3> _jiggingValue;
    Ref<GameObject> _modelScreenShot;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayState(const char* state);
    bool Blocked() const;
    void SetBg(bool on);
    void JumpTo(int index);

    Vec3 _defaultPos{0, -50, -Configs::CAM_Z};
    Ref<ItemWearable> _itemHold;
};

}  // namespace pd::game
