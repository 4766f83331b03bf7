/*
 * Runs the doll choice as a chain of stages on one component. InitSelectModel starts the drift
 * routine, Update then moves the cards and polls for a tap, and OnSelectDoll trades tap checks for
 * swipe checks. PlayAnimation ends the swipe stage and starts the dialogue, which GetNextEvent
 * advances until GameController takes over. The flags _isEnable, _isCheckSelect and _isCheckDrag
 * decide which input check runs. Each stage change stops this component's routines before it
 * starts new ones, so the order of those two steps matters.
 */
#include "game/story/SelectModel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/BookController.h"
#include "game/dressup/ModelController.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/TutorialHand.h"
#include "game/ui/CameraController.h"

namespace pd::game {

namespace {
void MoveSelectCamera(Vec3 position) {
    if (CameraController* cam = CameraController::Instance()) cam->MoveCamera(position, 0, false, nullptr);
}

// A press meant for a pop-up or a widget must not also reach the cards behind it. Without UiHooks
// only the over-UI test counts.
bool SelectTouchBlocked(const World& world) {
    UiHooks* ui = world.services().Require<UiHooks>();
    return (ui && ui->IsPopupShowing()) || Utils::IsOverUI(world);
}
}  // namespace

void SelectModel::Awake() {
    _camera = Camera::main(world());
    // An authored hand wins; the book's hand is borrowed only when none was set.
    if (!_tutHand)
        if (BookController* book = world().FindObjectOfType<BookController>(true)) _tutHand = book->_tutHand;
}

void SelectModel::InitSelectModel() {
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(this, StartDrift());
}

Routine SelectModel::StartDrift() {
    co_await Wait(1.0f);
    for (auto& card : _listModel)
        if (PaperTear* p = card.Get()) p->IsMove = true;
    // Taps count only from here on. The swipe check stays off until AfterSelect turns it on.
    _isEnable = true;
    _isCheckSelect = true;
}

void SelectModel::Update() {
    float dt = world().time().deltaTime;
    Input* input = InputService::Of(world());
    // Holding slows the row only while a choice is still open; after that the scale climbs back to
    // 1.
    bool held = _isCheckSelect && input && input->GetMouseButton(0) && !SelectTouchBlocked(world());
    // The scale moves linearly and is clamped to 0..1. With dt = 0.02 a held finger takes off 0.1
    // per frame, so a full stop needs ten frames, and the way back adds about 0.033 per frame,
    // some thirty frames.
    _driftScale =
        held ? std::max(0.0f, _driftScale - dt / kDriftStopTime) : std::min(1.0f, _driftScale + dt / kDriftResumeTime);
    for (size_t i = 0; i < _listModel.size(); ++i) {
        PaperTear* p = _listModel[i].Get();
        if (!p || !p->IsMove) continue;
        Transform* t = p->transform();
        // The row runs leftwards along each card's right axis.
        t->SetPosition(t->position() - t->right() * (kDriftSpeed * _driftScale * dt));
        // A card that has passed -30 is put at exactly 53, with y and z set to 0, and its pick-me
        // is armed for the next pass.
        if (t->position().x < kWrapBelow) {
            t->SetPosition({kWrapTo, 0, 0});
            p->SetShowTutDue(true);
        }
        // Clearing the flag first makes the bubble appear once per crossing of x = 0 and not on
        // every frame left of it.
        if (t->position().x < 0 && p->ShowTutDue()) {
            p->SetShowTutDue(false);
            StartRoutine(this, PickMe(static_cast<int>(i)));
        }
    }
    // This gates input only: a card whose IsMove is set keeps drifting above, even when input is
    // off.
    if (!_isEnable) return;
    if (_isCheckSelect) CheckSelect();
    if (_isCheckDrag) CheckDrag();
}

void SelectModel::CheckSelect() {
    Input* input = InputService::Of(world());
    Camera* cam = _camera.Get();
    // The choice is made on release, so a player can hold to stop the row and lift the finger over
    // a card.
    if (!input || !cam || !input->GetMouseButtonUp(0) || SelectTouchBlocked(world())) return;
    ScreenPoint sp = input->MousePosition();
    auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({sp.x, sp.y}), kRayLength);
    if (!hit || !hit->gameObject) return;
    PaperTear* card = hit->gameObject->GetComponent<PaperTear>();
    if (!card) return;
    Log::Info("Select Doll");
    OnSelectDoll(card);
}

void SelectModel::CheckDrag() {
    Input* input = InputService::Of(world());
    if (!input) return;
    ScreenPoint sp = input->MousePosition();
    if (input->GetMouseButtonDown(0)) {
        // The start point stays fixed for the whole touch, so the swipe is measured in total and
        // not per frame: pressed at y = 300, it fires at 401 but not at 400.
        _lastTouch = {sp.x, sp.y, 0};
        _touchSeen = true;
    }
    // Only a touch that began while the check is on counts.
    if (_touchSeen && input->GetMouseButton(0) && sp.y - _lastTouch.y > kSwipePixels) {
        _touchSeen = false;
        PlayAnimation();
        return;
    }
    if (!input->GetMouseButton(0)) _touchSeen = false;
}

void SelectModel::SetActiveTutorial(int i) {
    if (gameObject()->activeInHierarchy()) StartRoutine(this, PickMe(i));
}

Routine SelectModel::PickMe(int i) {
    // An index outside the list, or an empty slot, ends the routine before anything is shown.
    if (i < 0 || static_cast<size_t>(i) >= _listModel.size()) co_return;
    PaperTear* card = _listModel[static_cast<size_t>(i)].Get();
    if (!card) co_return;
    Vec3 p = card->transform()->position();
    if (TutorialHand* hand = _tutHand.Get()) {
        hand->SetupTutHand({p.x - 3, p.y, 0});
        // The fade-in ends later, so the callback holds a Ref and checks that the hand still
        // exists.
        Ref<TutorialHand> ref = hand;
        hand->FadeIn([ref] {
            if (TutorialHand* h = ref.Get()) h->FadeOut(0.65f);
        });
    }
    // Bubbles pair with cards by index. The bubble list may be shorter, and then the card gets
    // only the hand.
    ChatBox* bubble = static_cast<size_t>(i) < _textPickme.size() ? _textPickme[static_cast<size_t>(i)].Get() : nullptr;
    if (bubble) {
        bubble->gameObject()->SetActive(true);
        bubble->OnManualShow();
    }
    co_await Wait(kPickMeTime);
    if (bubble) bubble->gameObject()->SetActive(false);
}

void SelectModel::OnSelectDoll(PaperTear* paper) {
    if (!paper) return;
    paper->IsMove = false;
    _selectedPaper = paper;
    _selectedModel = paper->GetModel();
    UserData::SetModelIndex(paper->Index());
    // Index() is compared with positions in _listModel, so each card's index must match its place
    // in the list for the right one to be marked as chosen.
    for (size_t i = 0; i < _listModel.size(); ++i)
        if (PaperTear* p = _listModel[i].Get()) p->OnSelected(static_cast<int>(i) == paper->Index());
    // This cuts off a PickMe still waiting to hide its bubble, which is why the bubbles are hidden
    // by hand below. It must also come before AfterSelect starts, or that routine would be stopped
    // too.
    if (RoutineScheduler* rs = RoutineScheduler::Of(world())) rs->StopAll(this);
    if (TutorialHand* hand = _tutHand.Get()) hand->gameObject()->SetActive(false);
    _isCheckSelect = false;
    if (GameObject* title = _title.Get()) {
        Ref<GameObject> ref(title);
        Tweens::Scale(title->transform(), 0.0f, 0.3f).SetEase(Ease::InBack).OnComplete([ref] {
            if (GameObject* g = ref.Get()) g->SetActive(false);
        });
    }
    for (auto& b : _textPickme)
        if (ChatBox* c = b.Get()) c->gameObject()->SetActive(false);
    StartRoutine(this, AfterSelect());
}

Routine SelectModel::AfterSelect() {
    co_await Wait(1.0f);
    _isCheckDrag = true;
    _touchSeen = false;
    MoveSelectCamera({4, 0, Configs::CAM_Z});
    co_await SwipeTutorial();
}

Routine SelectModel::SwipeTutorial() {
    // The loop has no exit of its own; the StopAll in PlayAnimation or GetNextEvent ends it. One
    // round takes 0.5 + 1 + 1 + 0.5 = 3 seconds.
    for (;;) {
        co_await Wait(0.5f);
        Vec3 p = transform()->position();
        if (GameObject* icon = _swipeIcon.Get()) {
            icon->SetActive(true);
            p = icon->transform()->position();
        }
        TutorialHand* hand = _tutHand.Get();
        if (hand) {
            hand->SetupTutHand({p.x - 1.5f, 8, p.z});
            hand->FadeIn();
        }
        co_await Wait(1.0f);
        // The hand is fetched again after each wait because it may have gone in the meantime.
        if ((hand = _tutHand.Get())) Tweens::MoveY(hand->transform(), -8, 1.0f);
        co_await Wait(1.0f);
        if ((hand = _tutHand.Get())) hand->FadeOut(0.5f);
        co_await Wait(0.5f);
    }
}

void SelectModel::PlayAnimation() {
    // SwipeTutorial has to stop first, or its next round would bring the hand and the icon back.
    if (RoutineScheduler* rs = RoutineScheduler::Of(world())) rs->StopAll(this);
    if (PaperTear* p = _selectedPaper.Get()) p->PlayAnimation();
    if (GameObject* icon = _swipeIcon.Get()) icon->SetActive(false);
    _isEnable = _isCheckSelect = _isCheckDrag = false;
    if (TutorialHand* hand = _tutHand.Get()) {
        Tweens::Kill(hand->transform());
        hand->gameObject()->SetActive(false);
    }
    StartRoutine(this, Dialogue());
    SFXManager::Play(Configs::SOUND_INDEX::PAPER_TEAR);
}

// The camera returns to the centre one second after the tear, and the first line follows a second
// later.
Routine SelectModel::Dialogue() {
    co_await Wait(1.0f);
    MoveSelectCamera({0, 0, Configs::CAM_Z});
    co_await Wait(1.0f);
    TriggerDialog();
}

void SelectModel::TriggerDialog() {
    // An index outside the list does nothing, not even the wiggle.
    if (_currentDialog < 0 || _currentDialog >= static_cast<int>(_scriptedEvent.size())) return;
    const ScriptedEvent& se = _scriptedEvent[static_cast<size_t>(_currentDialog)];
    if (GameObject* target = se.Target.Get()) {
        target->SetActive(true);
        if (IScriptedEvent* ev = target->GetComponent<IScriptedEvent>()) ev->OnTrigger(se);
    }
    Wiggle();
}

void SelectModel::Wiggle() {
    ModelController* m = _selectedModel.Get();
    if (!m) return;
    Transform* t = m->transform();
    Tweens::Kill(t);
    auto seq = Tweens::Sequence(world());
    // Left, right and back to zero take 0.15 + 0.15 + 0.1 = 0.4 seconds, and the doll ends
    // upright.
    seq.Append(Tweens::LocalRotate(t, SHAKE_LEFT, 0.15f))
        .Append(Tweens::LocalRotate(t, SHAKE_RIGHT, 0.15f))
        .Append(Tweens::LocalRotate(t, {0, 0, 0}, 0.1f))
        .SetTarget(m->gameObject());
}

// Dialogue has already played entry 0, so the index moves on first. With three entries, the first
// two calls play entries 1 and 2 and the third hands the doll over.
void SelectModel::GetNextEvent() {
    ++_currentDialog;
    if (_currentDialog < static_cast<int>(_scriptedEvent.size())) {
        TriggerDialog();
        return;
    }
    ModelController* model = _selectedModel.Get();
    if (GameController* gc = GameController::Instance()) gc->OnPlayerSelectDoll(model);
    if (RoutineScheduler* rs = RoutineScheduler::Of(world())) rs->StopAll(this);
    gameObject()->SetActive(false);
}

void SelectModel::RegisterType() {
    if (TypeRegistry::Get().Find("SelectModel")) return;
    ScriptedEvent::RegisterType();
    TypeBuilder<SelectModel>("SelectModel")
        .Field("_scriptedEvent", &SelectModel::_scriptedEvent)
        .Field("_tutHand", &SelectModel::_tutHand)
        .Field("_listModel", &SelectModel::_listModel)
        .Field("_textPickme", &SelectModel::_textPickme)
        .Field("_swipeIcon", &SelectModel::_swipeIcon)
        .Field("_title", &SelectModel::_title);
}

}  // namespace pd::game
