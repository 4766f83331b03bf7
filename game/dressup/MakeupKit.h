#pragma once
// The makeup kit under the close-up doll: tap a palette and the hand dips the brush, tap a
// lipstick or an eye piece and the hand takes it; release high over the doll to apply,
// near the piece's home to put it back. The story and the battle each own one.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/BackdropHold.h"
#include "engine/routine/Routine.h"
#include "game/dressup/MakeupPieces.h"

namespace pd {
class Animator;
class Camera;
class GameObject;
class SpriteRenderer;
class Transform;
class World;
}  // namespace pd

namespace pd::game {

class HandController;
class ItemWearable;
class ModelController;
class TutorialHand;

class MakeupKit : public Component {
    PD_COMPONENT(MakeupKit)
public:
    using Callback = std::function<void()>;
    static constexpr float DROP_THRESHOLD = 7.5f;
    // The tray slides up from this far below when the kit opens, and back down when it closes.
    static constexpr float kTrayDrop = 30.0f;
    static constexpr float kOpenTime = 0.6f;

    static constexpr const char* kTemplate = "Dressup/MakeupKit";
    // A closed kit from its template under parent, worked by hand (the story and the battle).
    static MakeupKit* Build(World& world, Transform* parent, HandController* hand);

    // The kit has opened: usable from now on; the first time ever, the tutorial pointer.
    void OnDoneSetup();
    void HideKit();
    // After a beat the doll zooms to `pose` in front of the kit, and the kit shows once she is
    // there (story and battle alike).
    void BringDollIn(ModelController* model, const Vec3& pose);
    void ResetKit();
    void CheckTouch();
    void SelectItem(IMakeup* item);
    void PickupBrush();
    void PickupItem(float scale, float rotation);
    void EquipItem();
    void BrushingCheek();
    void SquatLipStick();
    void EquipEyes();
    void ReleaseItem();
    void ReturnHand(Vec3 position, Callback callback);
    void ResetBrush();
    void ShowBrushingAnimation(Vec3 position, Vec3 offset, Callback callback);
    void StartTut();

    IMakeup* SelectedMakeup() const;
    IMakeup* LastEquipedEyes() const;
    bool IsHoldItem() const { return _isHoldItem; }
    bool IsBrushReady() const { return _isBrushReady; }
    bool IsEnable() const { return _isEnable; }
    bool IsTutShowing() const { return _tutRunning; }
    GameObject* BtnNext() const { return _btnNext.Get(); }
    GameObject* BtnBack() const { return _btnBack.Get(); }
    // The pieces in the kit, for the autoplayer and tests.
    std::vector<IMakeup*> Pieces() const;
    // What a release at the hand's touch point does now (the finger-up rule on its own).
    void OnRelease();

    bool Interactable = false;

    static void RegisterType();

    // ---- authored
    Ref<HandController> _hand;
    Ref<GameObject> _btnNext;
    Ref<GameObject> _btnBack;
    Ref<GameObject> _tray;
    Ref<GameObject> _brush;
    Ref<GameObject> _brushSlot;
    std::vector<Ref<ItemWearable>> _mkCheeks;
    std::vector<Ref<ItemWearable>> _mkLips;
    std::vector<Ref<ItemWearable>> _mkEyes;
    std::vector<Color> _brushColor;
    Color _brushBaseColor{1, 1, 1, 1};
    Ref<SpriteRenderer> _brushTip;
    Ref<Animator> _animator;
    Ref<TutorialHand> _tutHand;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The room and the zoomed doll stay still while the kit is up: shown from one copy,
    // made again after each application (the renderer sees the doll change).
    void HoldStill();
    BackdropHold _still;
    void SetNext(bool on);
    void StopTut();
    // Where the tutorial pointer goes: on the first cheek palette of the kit.
    Vec3 TutPosition() const;
    Routine TutLoop();
    ItemWearable* ItemAt(const std::vector<Ref<ItemWearable>>& list, int index) const;

    Ref<Camera> _cam;
    IMakeup* _selectedMakeup = nullptr;
    Ref<Component> _selectedRef;
    IMakeup* _lastEquipedEyes = nullptr;
    Ref<Component> _lastEyesRef;
    bool _isHoldItem = false;
    Ref<ModelController> _model;
    bool _isEnable = false;
    bool _isBrushReady = true;
    bool _tutRunning = false;
    RoutineHandle _tut;
};

}  // namespace pd::game
