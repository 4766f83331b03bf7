/*
 * Moves the on-screen hand through picking, carrying and releasing an item, driven by the pointer
 * in Update or by scripted calls. PickItem flies to an item and attaches it, Update then drags the
 * hand after the pointer, and CheckDrop decides on release between the book, the doll and holding
 * on. Interactable gates the pointer handling, IsHold says whether the hand follows, and
 * IsEnableDrop stays off while an item is being fetched. Moves are tweens on the hand's own
 * transform, so a new one first kills the old where they could clash. Completion callbacks hold
 * weak references and check them before use.
 */
#include "game/dressup/HandController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/Utils.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"

namespace pd::game {

void HandController::Awake() {
    transform()->SetLocalPosition(_defaultPos);
    SetBg(false);
    _itemHold = nullptr;
    // Pointer input is ignored until EnableHand is called.
    Interactable = false;
}

void HandController::OnDestroy() {
    Tweens::Kill(transform());
}

ItemWearable* HandController::ItemHold() const {
    return _itemHold.Get();
}

void HandController::PlayState(const char* state) {
    if (Animator* a = _animator.Get()) a->Play(state);
}

void HandController::SetBg(bool on) {
    if (GameObject* bg = _bg.Get()) bg->SetActive(on);
}

bool HandController::Blocked() const {
    return PointerBlocked(world());
}

void HandController::Update() {
    if (!Interactable) return;
    Input* input = InputService::Of(world());
    if (!input) return;
    if (input->GetMouseButtonDown(0)) {
        if (Blocked()) return;
        // Pressing again with an item still in the hand resumes the drag; with an empty hand it
        // merely marks the press until release.
        IsHold = true;
    }
    if (input->GetMouseButtonUp(0)) CheckDrop();
    if (IsHold && ItemHold()) GetTouchPos();
}

void HandController::EnableHand() {
    Interactable = true;
    IsEnableDrop = true;
}

void HandController::GetTouchPos() {
    Camera* cam = _camera.Get();
    Input* input = InputService::Of(world());
    if (!cam || !input) return;
    ScreenPoint p = input->MousePosition();
    // The ray reaches 100 units and tests the layers in _layerMask. A miss leaves TouchPos and the
    // hand where they were.
    auto hit =
        Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}), 100.0f, static_cast<std::uint32_t>(_layerMask));
    if (!hit) return;
    TouchPos = hit->point;
    DragHand();
}

void HandController::DragHand() {
    Vec3 pos = transform()->position();
    // Each call covers 15% of the remaining distance, so the hand trails the pointer smoothly:
    // from 10 units away it moves 1.5, then 1.275 of the 8.5 left.
    transform()->SetPosition(pos + (TouchPos - pos) * HAND_SPEED);
}

void HandController::ScriptedDrag() {
    GetTouchPos();
}

void HandController::PickItem(ItemWearable* item) {
    // One item at a time: a second pick is ignored until the hand is empty.
    if (ItemHold() || !item) return;
    // A makeup step may have left the hand turned half round.
    StraightenUp();
    PlayState(STATE_PICK);
    IsHold = true;
    _itemHold = item;
    Tweens::Kill(transform());
    SetBg(true);
    // Refreshes TouchPos for this press, so that a quick release is not judged by where an earlier
    // drag ended.
    GetTouchPos();
    // If the finger lifts during the flight, CheckDrop neither returns nor delivers the item; it
    // still arrives and stays in the hand for the next press.
    IsEnableDrop = false;
    SFXManager::Play(Configs::SOUND_INDEX::HAND_MOVE);
    Ref<HandController> self = this;
    Ref<ItemWearable> target = item;
    Tweens::Move(transform(), item->transform()->position(), 0.3f).SetEase(Ease::OutSine).OnComplete([self, target] {
        auto* me = self.Get();
        auto* tgt = target.Get();
        if (!me || !tgt) return;
        me->SetBg(true);
        // Attaching comes before OnPickUpItem, which zeroes the item's local position and so
        // centres it on the hand.
        tgt->transform()->SetParent(me->transform(), true);
        tgt->OnPickUpItem();
        me->IsEnableDrop = true;
    });
}

void HandController::CheckDrop() {
    if (Blocked()) return;
    IsHold = false;
    ItemWearable* item = ItemHold();
    if (!item) {
        // Nothing is held, so the hand just goes back to its resting place.
        CancelAnim();
        return;
    }
    // Letting go near the item's own slot puts it back: 3 units away returns it, while at 6 the
    // doll's range is tried next. If that fails too, the hand keeps the item.
    if (Vec3::Distance(item->OriginPos(), TouchPos) < DROP_THRESHOLD && IsEnableDrop) {
        DropItem();
        return;
    }
    // An item still being fetched is not in the hand yet, so it cannot be delivered.
    ModelController* model = GetModel();
    if (IsEnableDrop && model && model->CheckInEquiqRangeByY(TouchPos, false)) EquipItem();
}

void HandController::DropItem() {
    ItemWearable* item = ItemHold();
    if (!item) return;
    // Input is off during the flight so that a new touch cannot drag the hand off course.
    Interactable = false;
    // Shrink to the size it rests at on its page, so handing it back to the book is seamless.
    Vec3 target{1, 1, 1};
    if (GameObject* s = item->silhouette()) {
        Vec3 rest = s->transform()->lossyScale(), here = transform()->lossyScale();
        // The item is a child of the hand, so its local scale is the wanted world scale divided by
        // the hand's. A slot at 0.5 under a hand at 2 gives 0.25, and a hand scale near zero falls
        // back to 1.
        auto ratio = [](float a, float b) { return std::fabs(b) > 1e-5f ? a / b : 1.0f; };
        target = {ratio(rest.x, here.x), ratio(rest.y, here.y), ratio(rest.z, here.z)};
    }
    Tweens::Scale(item->transform(), target, 0.25f);
    PlayState(STATE_RELEASE);
    Ref<HandController> self = this;
    Tweens::Move(transform(), item->OriginPos(), 0.25f).OnComplete([self] {
        auto* me = self.Get();
        if (!me) return;
        me->Interactable = true;
        // CancelAnim still sees the held item here and calls its DropItem, which moves it back
        // under its page.
        me->CancelAnim();
    });
}

void HandController::EquipItem() {
    ItemWearable* item = ItemHold();
    ModelController* doll = GetModel();
    // Without an item or a doll the state is left untouched, so the item stays in the hand.
    if (!item || !doll) return;
    Interactable = false;
    Tweens::Scale(item->transform(), 1.1f, 0.25f);
    PlayState(STATE_RELEASE);
    Ref<HandController> self = this;
    Ref<ModelController> dollRef = doll;
    Tweens::Move(transform(), doll->GetItemTargetPosition(item), 0.25f).OnComplete([self, dollRef] {
        auto* me = self.Get();
        if (!me) return;
        if (ModelController* d = dollRef.Get())
            if (ItemWearable* held = me->ItemHold()) d->EquipItem(held);
        // The reference must be cleared before CancelAnim, which would otherwise call DropItem on
        // the item and take it back to the book.
        me->_itemHold = nullptr;
        me->Interactable = true;
        me->CancelAnim();
    });
}

void HandController::CancelAnim() {
    IsHold = false;
    PlayState(STATE_RELEASE);
    Tweens::Kill(transform());
    Tweens::LocalMove(transform(), _defaultPos, 0.5f);
    // A held item goes straight to its slot while the empty hand travels home.
    if (ItemWearable* item = ItemHold()) item->DropItem();
    _itemHold = nullptr;
    SetBg(false);
    // Killing the tweens may have cut off a fetch whose completion would have turned this back on.
    IsEnableDrop = true;
}

void HandController::CancelPick() {
    // Cleared first, so CancelAnim does not send the item back to its page; whoever cancels the
    // pick decides where it goes.
    _itemHold = nullptr;
    IsHold = false;
    IsEnableDrop = true;
    CancelAnim();
    Interactable = true;
}

ModelController* HandController::GetModel() const {
    DollOwner* owner = FindDollOwner(world());
    // Null when the scene has no doll owner, which callers must check.
    return owner ? owner->GetCurrentModel() : nullptr;
}

// ---- scripted moves

void HandController::ScriptedPick(Transform* item) {
    // Takes a plain transform and leaves _itemHold alone, so the release logic does not treat this
    // object as a carried item.
    if (!item) return;
    Interactable = false;
    PlayState(STATE_PICK);
    Tweens::Kill(transform());
    Ref<HandController> self = this;
    Ref<GameObject> target = item->gameObject();
    Tweens::Move(transform(), item->position(), 0.5f).SetEase(Ease::OutSine).OnComplete([self, target] {
        auto* me = self.Get();
        auto* tgt = target.Get();
        if (!me || !tgt) return;
        Transform* t = tgt->transform();
        t->SetParent(me->transform(), true);
        Utils::SetLayer(tgt, Configs::LAYER_3D_OVERLAY);
        t->SetLocalPosition({0, 0, 0});
        Tweens::Scale(t, 1.0f, 0.25f);
        me->StartJiggling();
    });
}

void HandController::JumpTo(int index) {
    // Two authored points are needed; with fewer the hand stays still.
    if (_jiggingValue.size() < 2) return;
    SFXManager::Play(Configs::SOUND_INDEX::HAND_JIGGLE);
    Ref<HandController> self = this;
    Tweens::Jump(transform(), _jiggingValue[static_cast<size_t>(index)], 1.0f, 1, 0.5f)
        .SetEase(Ease::InOutSine)
        .OnComplete([self, index] {
            // Points 0 and 1 alternate through this callback without end, until something kills
            // the hand's tweens.
            if (auto* me = self.Get()) me->JumpTo(index == 0 ? 1 : 0);
        });
}

void HandController::StartJiggling() {
    Tweens::Kill(transform());
    JumpTo(0);
}

void HandController::MoveHand(Vec3 pos, float duration, Callback callback) {
    // Ends a running jiggle as well, since its next jump is started by the tween killed here.
    Tweens::Kill(transform());
    ScaleModel(duration);
    Tweens::Move(transform(), pos, duration).SetEase(Ease::InOutSine).OnComplete([callback] {
        if (callback) callback();
    });
}

void HandController::ScaleModel(float duration) {
    // The doll's photo, when there is one, shrinks to 0.8 in step with the hand's move.
    if (GameObject* photo = _modelScreenShot.Get()) Tweens::Scale(photo->transform(), 0.8f, duration);
}

void HandController::StraightenUp(float duration) {
    if (duration <= 0) transform()->SetLocalEulerAngles({0, 0, 0});
    else Tweens::LocalRotate(transform(), {0, 0, 0}, duration);
}

void HandController::PickMakeup(Transform* item, float scale, float rotation, Callback callback) {
    if (!item) return;
    Interactable = false;
    // Stops the piece's own motion before its position is read as the hand's destination.
    Tweens::Kill(item);
    PlayState(STATE_PICK);
    Tweens::Kill(transform());
    Ref<HandController> self = this;
    Ref<GameObject> target = item->gameObject();
    Vec3 to = item->position() + Vec3{-0.5f, 0, 0};
    Tweens::Move(transform(), to, 0.5f).SetEase(Ease::OutSine).OnComplete([self, target, scale, rotation, callback] {
        auto* me = self.Get();
        auto* tgt = target.Get();
        // If the hand or the piece is gone by now, the callback is not called.
        if (!me || !tgt) return;
        me->SetBg(true);
        Transform* t = tgt->transform();
        // Makeup is held from below, the arm coming up from the kit, so the tip points up at the
        // face and the hand stays under the part being made up. The hand turns at once (the
        // moves that follow kill its tweens), before it takes the piece, which keeps its place.
        me->transform()->SetLocalEulerAngles({0, 0, kMakeupHold});
        t->SetParent(me->transform(), true);
        Utils::SetLayer(tgt, Configs::LAYER_3D_OVERLAY);
        Tweens::Scale(t, scale, 0.25f);
        // The added half turn cancels the hand's own: a rotation of 30 becomes 210 locally, and
        // under a hand at 180 the piece stands at 390, which is 30 again.
        Tweens::LocalRotate(t, {0, 0, rotation + kMakeupHold}, 0.25f);
        // Runs as soon as the piece is attached, while its scale and rotation are still easing.
        if (callback) callback();
    });
}

void HandController::RegisterType() {
    if (TypeRegistry::Get().Find("HandController")) return;
    TypeBuilder<HandController>("HandController")
        .Field("_animator", &HandController::_animator)
        .Field("_camera", &HandController::_camera)
        .Field("_layerMask", &HandController::_layerMask)
        .Field("_bg", &HandController::_bg)
        .Field("_jiggingValue", &HandController::_jiggingValue)
        .Field("_modelScreenShot", &HandController::_modelScreenShot);
}

}  // namespace pd::game
