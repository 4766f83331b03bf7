/*
 * Runs one doll card from its drop into the row to the tear that frees its doll. Awake finds or
 * makes the doll's controller and parks the card above the row, Start drops it, and OnSelected
 * sends it to the centre or out of view. PlayAnimation must free the doll before OnCompleteTear
 * hides the card, because a doll still parented to the card would vanish with it.
 */
#include "game/story/PaperTear.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/Configs.h"
#include "game/dressup/ModelController.h"
#include "game/story/SelectModel.h"

namespace pd::game {

void PaperTear::Awake() {
    _collider = GetComponent<BoxCollider>();
    if (!_animator) _animator = GetComponent<Animator>();
    _model = gameObject()->GetComponentInChildren<ModelController>(true);
    if (!_model)
        // A doll template carries its picture and slot anchors; its controller is made here, as
        // the story flow does for the chapter's doll.
        if (Transform* doll = transform()->Find("Doll")) {
            auto* m = doll->gameObject()->AddComponent<ModelController>();
            // A controller that already has its full set of slots keeps them.
            if (m->slotsData().size() < static_cast<size_t>(ModelController::kSlotCount)) m->SetupSlotsFromChildren();
            _model = m;
        }
    if (Animator* a = _animator.Get()) _listener = a->AddEventListener(kTearEndEvent, [this] { OnCompleteTear(); });
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x, kDropFrom, 0});
}

void PaperTear::Start() {
    // The delay makes the cards land one after another: index 3 waits 0.6 s and lands at 1.1 s.
    Tweens::MoveY(transform(), 0, kDropTime).SetDelay(static_cast<float>(_index) * kDropStagger);
}

void PaperTear::OnDisable() {
    Tweens::Kill(transform());
}

void PaperTear::OnSelected(bool isSelected) {
    if (GameObject* bg = _bg.Get()) bg->SetActive(false);
    IsMove = false;
    if (BoxCollider* c = _collider.Get()) c->SetEnabled(false);
    // A drop still pending or running would pull against the tweens below.
    Tweens::Kill(transform());
    if (isSelected) {
        Tweens::Move(transform(), {0, 2, 0}, 1.0f);
        Tweens::Scale(transform(), Configs::MODEL_SCALE_SELETED, 1.0f);
    } else {
        Tweens::MoveY(transform(), -65, 0.5f);
    }
}

void PaperTear::PlayAnimation() {
    if (ModelController* m = _model.Get()) {
        Transform* t = m->transform();
        // The doll leaves the card first, so the position and scale that follow no longer depend
        // on the card's own 1.5x scale.
        t->SetParent(nullptr);
        t->SetAsLastSibling();
        t->SetPosition({0, 0, 0});
        t->SetLocalScale({Configs::MODEL_SCALE_SELETED, Configs::MODEL_SCALE_SELETED, Configs::MODEL_SCALE_SELETED});
    }
    // Without an animator no end event would arrive, so the card is hidden at once.
    if (Animator* a = _animator.Get()) a->Play(kTearState);
    else OnCompleteTear();
}

void PaperTear::OnCompleteTear() {
    gameObject()->SetActive(false);
}

void PaperTear::RegisterType() {
    if (TypeRegistry::Get().Find("PaperTear")) return;
    TypeBuilder<PaperTear>("PaperTear")
        .Field("_index", &PaperTear::_index)
        .Field("_selectModel", &PaperTear::_selectModel)
        .Field("_bg", &PaperTear::_bg)
        .Field("_animator", &PaperTear::_animator)
        .Field("IsMove", &PaperTear::IsMove);
}

}  // namespace pd::game
