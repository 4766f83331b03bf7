/*
 * Runs the makeup tray: it slides open, a touch picks a piece, the hand carries it to the doll,
 * and the piece is put on or goes back. Update turns touches into SelectItem and releases into
 * OnRelease; from there chains of hand tweens do the work, each step started by the end of the one
 * before. Interactable is shut while such a chain runs and opened by its last callback, so a chain
 * that stops early leaves input shut. _isHoldItem and the selected piece must change together with
 * it. Callbacks hold Refs and look the kit and hand up again, since either may be gone by then.
 */
#include "game/dressup/MakeupKit.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/story_base/TutorialHand.h"

namespace pd::game {

using MT = Configs::MAKE_UP_TYPE;

// Returns null, with the reason logged, when the template can't be made or has no MakeupKit on its
// root; in the second case the object already made is destroyed, so nothing is left in the world.
MakeupKit* MakeupKit::Build(World& world, Transform* parent, HandController* hand) {
    std::string err;
    GameObject* go = Resources::Instantiate(world, kTemplate, parent, &err);
    MakeupKit* kit = go ? go->GetComponent<MakeupKit>() : nullptr;
    if (!kit) {
        Log::Error(std::string("Makeup kit: ") + kTemplate + ": " + (go ? "no MakeupKit on its root" : err));
        if (go) world.Destroy(go);
        return nullptr;
    }
    // The kit waits inactive; BringDollIn activates it, and OnEnable then opens the tray.
    go->SetActive(false);
    kit->_hand = hand;
    return kit;
}

void MakeupKit::Awake() {
    _cam = Camera::main(world());
    // Stays shut until OnDoneSetup, so touches during the slide do nothing.
    Interactable = false;
    _isBrushReady = true;
}

void MakeupKit::OnEnable() {
    _isEnable = true;
    // The tray slides up; the kit is usable once it is in place.
    GameObject* tray = _tray.Get();
    if (!tray) {
        OnDoneSetup();
        return;
    }
    Transform* t = tray->transform();
    // A slide still running from HideKit would pull against the new one, so it is ended before the
    // tray is set to its lowered start.
    Tweens::Kill(t);
    t->SetLocalPosition({0, -kTrayDrop, 0});
    Ref<MakeupKit> self = this;
    Tweens::LocalMove(t, {0, 0, 0}, kOpenTime).SetEase(Ease::OutBack).OnComplete([self] {
        if (MakeupKit* me = self.Get()) me->OnDoneSetup();
    });
}

void MakeupKit::OnDisable() {
    _still.Reset();
}

// Needs _model, which OnDoneSetup sets just before. Without a doll, a renderer or a visible
// picture on the doll, no backdrop is held.
void MakeupKit::HoldStill() {
    ModelController* model = _model.Get();
    Renderer* renderer = Renderer::Of(world());
    if (!model || !renderer) return;
    // The doll's picture drawn last ends the backdrop: its other parts and the room lie below.
    SpriteRenderer* top = nullptr;
    int topRank = 0;
    for (SpriteRenderer* s : model->gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
        if (!s->enabled() || !s->gameObject()->activeInHierarchy() || !s->sprite()) continue;
        const int rank = renderer->SortingRank(s->sortingLayerName());
        // Layer rank decides first and sorting order only breaks ties: rank 3 with order 0 beats
        // rank 2 with order 50. On a full tie the picture found first stays.
        if (!top || rank > topRank || (rank == topRank && s->sortingOrder() > top->sortingOrder())) {
            top = s;
            topRank = rank;
        }
    }
    if (top) _still = renderer->HoldBackdrop(top->gameObject());
}

// Ends the tweens on the tray and brush and the tutorial loop, which would otherwise outlive the
// kit that started them.
void MakeupKit::OnDestroy() {
    _still.Reset();
    if (GameObject* tray = _tray.Get()) Tweens::Kill(tray->transform());
    if (GameObject* b = _brush.Get()) Tweens::Kill(b->transform());
    StopTut();
}

// Gives null for an index outside the list, so an empty list gives null for every index; a listed
// item that is gone also comes back as null.
ItemWearable* MakeupKit::ItemAt(const std::vector<Ref<ItemWearable>>& list, int index) const {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

std::vector<IMakeup*> MakeupKit::Pieces() const {
    std::vector<IMakeup*> out;
    for (MkCheeks* c : gameObject()->GetComponentsInChildren<MkCheeks>()) out.push_back(c);
    for (MkLips* l : gameObject()->GetComponentsInChildren<MkLips>()) out.push_back(l);
    for (MkEyes* e : gameObject()->GetComponentsInChildren<MkEyes>()) out.push_back(e);
    return out;
}

void MakeupKit::SetNext(bool on) {
    if (GameObject* b = _btnNext.Get()) b->SetActive(on);
}

// ---------------------------------------------------------------- set-up and tutorial

void MakeupKit::OnDoneSetup() {
    // HideKit clears _isEnable, so a set-up that ends after closing can't open the kit for input
    // again.
    if (!_isEnable) return;
    if (HandController* hand = _hand.Get()) _model = hand->GetModel();
    // The key is stored as soon as the tutorial starts, not when it is finished, so it shows on
    // one opening only. On that opening the next button stays hidden until ReturnHand brings it
    // up.
    if (UserData::CheckUniqueKey(Configs::IS_TUT_MAKEUP)) {
        SetNext(true);
    } else {
        StartTut();
        SetNext(false);
        UserData::SetUniqueKey(Configs::IS_TUT_MAKEUP);
    }
    if (GameObject* b = _btnBack.Get()) b->SetActive(true);
    Interactable = true;
    _isBrushReady = true;
    // Comes last because it searches the model fetched above.
    HoldStill();
}

void MakeupKit::StartTut() {
    Log::Info("Show Tut");
    // Ends a loop already running, so two of them never move the same pointer.
    StopTut();
    _tutRunning = true;
    _tut = StartRoutine(this, TutLoop());
}

// One pass takes 2.2 seconds: 1.0 shown, then 1.2 in which the fade takes 0.5 and the pointer
// stays away for the rest. It is looked up again after the wait because it may have gone
// meanwhile; the loop ends by itself only when a pass starts without it.
Routine MakeupKit::TutLoop() {
    for (;;) {
        TutorialHand* tut = _tutHand.Get();
        if (!tut) co_return;
        tut->SetupTutHand(TutPosition());
        tut->FadeIn();
        co_await Wait(1.0f);
        if (TutorialHand* t2 = _tutHand.Get()) t2->FadeOut(0.5f);
        co_await Wait(1.2f);
    }
}

Vec3 MakeupKit::TutPosition() const {
    // On the first cheek palette, the piece a first makeup starts with, so the pointer shows
    // on the kit itself. The fingertip sits this far below and left of where it is placed.
    constexpr Vec3 kTipOffset{0.5f, 3.17f, 0};
    std::vector<MkCheeks*> palettes;
    gameObject()->GetComponentsInChildren<MkCheeks>(palettes);
    for (MkCheeks* p : palettes) {
        if (!p->gameObject()->activeInHierarchy()) continue;
        Vec3 at = p->transform()->position();
        // A palette at (2, 1) puts the pointer at (2.5, 4.17), which brings the fingertip onto the
        // palette.
        return {at.x + kTipOffset.x, at.y + kTipOffset.y, at.z};
    }
    // With no active palette, points five units below the kit's origin, in the kit's own space.
    return transform()->TransformPoint({0, -5, 0});
}

// May be called with no tutorial running: the flag guards the routine, and the pointer is hidden
// either way.
void MakeupKit::StopTut() {
    if (_tutRunning) StopRoutine(_tut);
    _tutRunning = false;
    if (TutorialHand* tut = _tutHand.Get()) tut->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- input

void MakeupKit::Update() {
    if (!Interactable) return;
    Input* input = InputService::Of(world());
    if (!input) return;
    bool blocked = PointerBlocked(world());
    if (input->GetMouseButtonDown(0)) {
        if (blocked) return;
        // A new touch counts only with empty hands and no piece chosen, so a second press can't
        // replace the piece being carried.
        if (!_isHoldItem && !SelectedMakeup()) CheckTouch();
    }
    if (input->GetMouseButtonUp(0) && !blocked && _isHoldItem) OnRelease();
    // Interactable is tested again because a touch or release handled above may just have started
    // a hand tween, and dragging would fight it.
    if (_isHoldItem && Interactable && !blocked)
        if (HandController* hand = _hand.Get()) hand->ScriptedDrag();
}

void MakeupKit::OnRelease() {
    HandController* hand = _hand.Get();
    IMakeup* item = SelectedMakeup();
    if (!hand || !item || !_isHoldItem) return;
    ModelController* model = _model.Get();
    // Tested before the distance to the kit, so the doll wins where both would accept the release.
    if (model && model->CheckInEquiqRangeByY(hand->TouchPos, true)) {
        EquipItem();
        return;
    }
    // Only the sideways distance counts: a release far above or below the piece's place still puts
    // it back if x is within DROP_THRESHOLD.
    if (std::fabs(hand->TouchPos.x - item->GetOriginPos().x) <= DROP_THRESHOLD) ReleaseItem();
    // Anywhere else the hand keeps the piece.
}

void MakeupKit::CheckTouch() {
    if (!Interactable || PointerBlocked(world())) return;
    Camera* cam = _cam.Get();
    // Falls back to the current main camera when the one noted in Awake is gone.
    if (!cam) cam = Camera::main(world());
    Input* input = InputService::Of(world());
    if (!cam || !input) return;
    ScreenPoint p = input->MousePosition();
    auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}));
    if (!hit) return;
    if (IMakeup* item = MakeupOf(hit->gameObject)) SelectItem(item);
}

void MakeupKit::SelectItem(IMakeup* item) {
    if (!item) return;
    _selectedMakeup = item;
    // The same object is kept twice: the interface pointer to call it, and a Ref that shows
    // whether it still exists.
    _selectedRef = dynamic_cast<Component*>(item);
    switch (item->MkType()) {
        case MT::CHEEK:
            // The brush is still on its way back to its slot. The choice is dropped, or Update
            // would take no further touch.
            if (!_isBrushReady) {
                _selectedMakeup = nullptr;
                return;
            }
            PickupBrush();
            break;
        case MT::EYES:
            // The eyes already worn can't be picked again; they leave the doll when another pair
            // replaces them.
            if (item == LastEquipedEyes()) {
                _selectedMakeup = nullptr;
                return;
            }
            PickupItem(4.7f, 0);
            break;
        case MT::LIPS: PickupItem(4.2f, 6.5f); break;
    }
    // Reached only by an accepted piece; a refused one returned above, leaving the tutorial and
    // the next button as they were.
    StopTut();
    StopAllRoutines(this);
    SetNext(false);
    Interactable = false;
}

// Null when the object is gone or the pointer was cleared. Clearing _selectedMakeup alone is
// therefore enough to drop the choice, even though _selectedRef still points at the piece.
IMakeup* MakeupKit::SelectedMakeup() const {
    return _selectedRef.Get() ? _selectedMakeup : nullptr;
}

IMakeup* MakeupKit::LastEquipedEyes() const {
    return _lastEyesRef.Get() ? _lastEquipedEyes : nullptr;
}

// ---------------------------------------------------------------- taking

void MakeupKit::PickupBrush() {
    Interactable = false;
    _isBrushReady = false;
    HandController* hand = _hand.Get();
    GameObject* brush = _brush.Get();
    if (!hand || !brush) return;
    Ref<MakeupKit> self = this;
    hand->PickMakeup(brush->transform(), 1.1f, 6.5f, [self] {
        MakeupKit* me = self.Get();
        IMakeup* palette = me ? me->SelectedMakeup() : nullptr;
        if (!palette) return;
        me->_isHoldItem = true;
        palette->OnPick();
        SFXManager::Play(Configs::SOUND_INDEX::DIP_BRUSH);
        me->ShowBrushingAnimation(palette->GetOriginPos(), {1, -7.5f, 0}, [self] {
            MakeupKit* k = self.Get();
            IMakeup* pal = k ? k->SelectedMakeup() : nullptr;
            if (!k) return;
            if (SpriteRenderer* tip = k->_brushTip.Get(); tip && pal) {
                // A palette without a colour of its own in _brushColor leaves the tip as it was; a
                // negative index turns into a huge one here and is refused too.
                auto i = static_cast<size_t>(pal->Index());
                if (i < k->_brushColor.size()) tip->SetColor(k->_brushColor[i]);
            }
            k->Interactable = true;
        });
    });
}

// Lips and eyes are carried themselves. The piece counts as held only once the hand reports that
// it has it.
void MakeupKit::PickupItem(float scale, float rotation) {
    Interactable = false;
    HandController* hand = _hand.Get();
    IMakeup* item = SelectedMakeup();
    if (!hand || !item) return;
    Ref<MakeupKit> self = this;
    hand->PickMakeup(item->GetTransform(), scale, rotation, [self] {
        MakeupKit* me = self.Get();
        if (!me) return;
        me->Interactable = true;
        me->_isHoldItem = true;
        if (IMakeup* it = me->SelectedMakeup()) it->OnPick();
    });
}

void MakeupKit::ShowBrushingAnimation(Vec3 position, Vec3 offset, Callback callback) {
    HandController* hand = _hand.Get();
    // Without a hand there is nothing to animate, but the callback still runs so the chain goes
    // on.
    if (!hand) {
        if (callback) callback();
        return;
    }
    Transform* t = hand->transform();
    Tweens::Kill(t);
    // The stroke is mirrored around x and shifted in y: position (2, 0) with offset (1, -7.5) runs
    // from (1, -7.5) to (3, -7.5). Getting there takes 0.5 seconds and the five passes of 0.2
    // another second.
    Vec3 from{position.x - offset.x, position.y + offset.y, position.z};
    Vec3 to{position.x + offset.x, position.y + offset.y, position.z};
    Ref<HandController> h = hand;
    Tweens::Move(t, from, 0.5f).OnComplete([h, to, callback] {
        HandController* me = h.Get();
        if (!me) return;
        Tweens::Move(me->transform(), to, 0.2f)
            .SetEase(Ease::Linear)
            .SetLoops(5, LoopType::Yoyo)
            .OnComplete([callback] {
                if (callback) callback();
            });
    });
}

// ---------------------------------------------------------------- applying

void MakeupKit::EquipItem() {
    Interactable = false;
    IMakeup* item = SelectedMakeup();
    if (!item) return;
    switch (item->MkType()) {
        case MT::CHEEK: BrushingCheek(); break;
        case MT::LIPS: SquatLipStick(); break;
        case MT::EYES: EquipEyes(); break;
    }
}

void MakeupKit::BrushingCheek() {
    ModelController* model = _model.Get();
    IMakeup* item = SelectedMakeup();
    if (!model || !item) return;
    // The makeup is put on before the stroking starts, because the call also returns the point the
    // strokes are centred on.
    Vec3 p = model->EquipMakeup(ItemAt(_mkCheeks, item->Index()), true);
    SFXManager::Play(Configs::SOUND_INDEX::BRUSHING);
    Ref<MakeupKit> self = this;
    ShowBrushingAnimation(p, {3, -7.5f, 0}, [self] {
        MakeupKit* me = self.Get();
        GameObject* slot = me ? me->_brushSlot.Get() : nullptr;
        if (!me || !slot) return;
        me->ReturnHand(slot->transform()->position(), [self] {
            MakeupKit* k = self.Get();
            if (!k) return;
            // The hand has arrived at the slot, so the brush can be hung there again. Clearing the
            // selection and the hold flag lets Update accept the next touch.
            k->ResetBrush();
            k->_selectedMakeup = nullptr;
            k->Interactable = true;
            k->_isHoldItem = false;
        });
    });
}

void MakeupKit::SquatLipStick() {
    ModelController* model = _model.Get();
    IMakeup* item = SelectedMakeup();
    if (!model || !item) return;
    Vec3 p = model->EquipMakeup(ItemAt(_mkLips, item->Index()), true);
    SFXManager::Play(Configs::SOUND_INDEX::BRUSHING);
    Ref<MakeupKit> self = this;
    // Strokes two units wide, against six for the cheeks. _isHoldItem and the selection are left
    // set because ReleaseItem refuses to run without them.
    ShowBrushingAnimation(p, {1, -3.25f, 0}, [self] {
        if (MakeupKit* me = self.Get()) me->ReleaseItem();
    });
}

void MakeupKit::EquipEyes() {
    ModelController* model = _model.Get();
    IMakeup* item = SelectedMakeup();
    if (!model || !item) return;
    Vec3 p = model->GetSlotPos(ItemAt(_mkEyes, item->Index()));
    Ref<MakeupKit> self = this;
    // ReturnHand serves here to carry the piece to the doll, stopping 0.35 left of the slot; the
    // eyes don't go back to the kit.
    ReturnHand({p.x - 0.35f, p.y, p.z}, [self] {
        MakeupKit* me = self.Get();
        IMakeup* it = me ? me->SelectedMakeup() : nullptr;
        if (!it) return;
        it->EquipItem();
        // The earlier pair is released before _lastEquipedEyes is overwritten; the other way round
        // the new pair would release itself.
        if (IMakeup* prev = me->LastEquipedEyes()) prev->OnRelease();
        me->_lastEquipedEyes = it;
        me->_lastEyesRef = me->_selectedRef;
        me->Interactable = true;
        me->_isHoldItem = false;
        if (ModelController* m = me->_model.Get()) m->EquipMakeup(me->ItemAt(me->_mkEyes, it->Index()), false);
        me->_selectedMakeup = nullptr;
    });
}

// ---------------------------------------------------------------- putting back

void MakeupKit::ReleaseItem() {
    if (!_isHoldItem || !SelectedMakeup()) return;
    Interactable = false;
    Ref<MakeupKit> self = this;
    ReturnHand(SelectedMakeup()->GetOriginPos(), [self] {
        MakeupKit* me = self.Get();
        if (!me) return;
        // Runs whichever piece was held. After a cheek palette it sends the brush home, as the
        // hand went to the palette's place and not to the brush slot.
        me->ResetBrush();
        if (IMakeup* it = me->SelectedMakeup()) it->OnRelease();
        me->Interactable = true;
        me->_isHoldItem = false;
        me->_selectedMakeup = nullptr;
    });
}

// Moves the hand in 0.4 seconds, then shows the next button and runs the callback. The callback
// runs even if the kit is gone, so it must check for that itself.
void MakeupKit::ReturnHand(Vec3 position, Callback callback) {
    HandController* hand = _hand.Get();
    if (!hand) {
        if (callback) callback();
        return;
    }
    // Ends a drag or stroke tween still moving the hand, which would pull it away from the target.
    Tweens::Kill(hand->transform());
    Ref<MakeupKit> self = this;
    Ref<HandController> h = hand;
    Tweens::Move(hand->transform(), position, 0.4f).SetEase(Ease::InOutSine).OnComplete([self, h, callback] {
        if (HandController* me = h.Get()) me->CancelAnim();
        if (MakeupKit* k = self.Get()) k->SetNext(true);
        if (callback) callback();
        // The piece is back in the kit: the hand turns upright again.
        if (HandController* me = h.Get()) me->StraightenUp(0.25f);
    });
}

void MakeupKit::ResetBrush() {
    GameObject* brush = _brush.Get();
    GameObject* slot = _brushSlot.Get();
    if (!brush || !slot) return;
    Transform* t = brush->transform();
    // Hung under the slot first, so that the local targets below, zero position and a 90 degree
    // turn, mean its resting place.
    t->SetParent(slot->transform(), true);
    Tweens::Kill(t);
    Tweens::LocalMove(t, {0, 0, 0}, 0.3f);
    Tweens::LocalRotate(t, {0, 0, 90}, 0.3f);
    Ref<MakeupKit> self = this;
    // The three tweens last equally long, so the end of this one marks the brush as home; until
    // then SelectItem refuses the cheek palettes.
    Tweens::Scale(t, 1.0f, 0.3f).OnComplete([self] {
        if (MakeupKit* me = self.Get()) me->_isBrushReady = true;
    });
    Utils::SetLayer(brush, Configs::LAYER_2D);
    if (SpriteRenderer* tip = _brushTip.Get()) tip->SetColor(_brushBaseColor);
}

// ---------------------------------------------------------------- closing

void MakeupKit::HideKit() {
    // Lets the held backdrop go at once, before the tray has slid out. The kit's object itself is
    // left active here.
    _still.Reset();
    Interactable = false;
    _isEnable = false;
    StopTut();
    if (Animator* a = _animator.Get()) a->SetTrigger("Close");
    if (GameObject* tray = _tray.Get()) {
        Tweens::Kill(tray->transform());
        Tweens::LocalMove(tray->transform(), {0, -kTrayDrop, 0}, kOpenTime).SetEase(Ease::InBack);
    }
    SetNext(false);
    if (GameObject* b = _btnBack.Get()) b->SetActive(false);
}

// Gives the worn eyes back and forgets every choice, but moves neither hand nor brush. Input stays
// shut until the next OnDoneSetup.
void MakeupKit::ResetKit() {
    if (IMakeup* eyes = LastEquipedEyes()) eyes->OnRelease();
    _lastEquipedEyes = nullptr;
    _lastEyesRef = nullptr;
    _selectedMakeup = nullptr;
    _selectedRef = nullptr;
    Interactable = false;
    _isHoldItem = false;
    _isBrushReady = true;
}

void MakeupKit::RegisterType() {
    // Lets this be called repeatedly without registering the type twice.
    if (TypeRegistry::Get().Find("MakeupKit")) return;
    TypeBuilder<MakeupKit>("MakeupKit")
        .Field("_hand", &MakeupKit::_hand)
        .Field("_btnNext", &MakeupKit::_btnNext)
        .Field("_btnBack", &MakeupKit::_btnBack)
        .Field("_tray", &MakeupKit::_tray)
        .Field("_brush", &MakeupKit::_brush)
        .Field("_brushSlot", &MakeupKit::_brushSlot)
        .Field("_mkCheeks", &MakeupKit::_mkCheeks)
        .Field("_mkLips", &MakeupKit::_mkLips)
        .Field("_mkEyes", &MakeupKit::_mkEyes)
        .Field("_brushColor", &MakeupKit::_brushColor)
        .Field("_brushBaseColor", &MakeupKit::_brushBaseColor)
        .Field("_brushTip", &MakeupKit::_brushTip)
        .Field("_animator", &MakeupKit::_animator)
        .Field("_tutHand", &MakeupKit::_tutHand);
}

// Waits 0.25 seconds, then grows and moves the doll for one more, so the kit opens 1.25 seconds
// after the call. Activating it only at the end means HoldStill runs with the doll already at its
// pose. With no model nothing happens and the kit isn't activated.
void MakeupKit::BringDollIn(ModelController* model, const Vec3& pose) {
    if (!model) return;
    Ref<ModelController> m(model);
    Ref<MakeupKit> k(this);
    Tweens::DelayedCall(world(), 0.25f, [m, k, pose] {
        ModelController* mc = m.Get();
        if (!mc) return;
        Tweens::Scale(mc->transform(), 4.5f, 1.0f);
        Tweens::Move(mc->transform(), pose, 1.0f).OnComplete([k] {
            if (MakeupKit* kk = k.Get()) kk->gameObject()->SetActive(true);
        });
    });
}

}  // namespace pd::game
