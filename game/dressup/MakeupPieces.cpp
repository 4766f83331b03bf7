/*
 * Gives the three kinds of makeup piece their behaviour behind the one IMakeup interface, so the
 * kit can pick, apply and return them without knowing their class. Palettes stay put, lipsticks
 * glide back to a slot and work their cap, and eye pieces jump home and are shown or hidden. A
 * piece's Index chooses the wearable that goes on the doll.
 */
#include "game/dressup/MakeupPieces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/Utils.h"

namespace pd::game {

// Looks at this object alone and returns the first kind found, or null for a null object or one
// without a piece.
IMakeup* MakeupOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* c = go->GetComponent<MkCheeks>()) return c;
    if (auto* l = go->GetComponent<MkLips>()) return l;
    if (auto* e = go->GetComponent<MkEyes>()) return e;
    return nullptr;
}

namespace {
// The slot stays in the tray while the piece is carried, so its position remains the home. Without
// a slot the piece's present position has to serve.
Vec3 HomeOf(const Ref<GameObject>& slot, const Transform* self) {
    if (GameObject* s = slot.Get()) return s->transform()->position();
    return self->position();
}

void SetAlpha(SpriteRenderer* r, float a) {
    if (!r) return;
    Color c = r->color();
    c.a = a;
    r->SetColor(c);
}
}  // namespace

// ---------------------------------------------------------------- cheeks

int MkCheeks::Index() const {
    return transform()->GetSiblingIndex();
}

// A palette is not carried, so where it is now is also its home.
Vec3 MkCheeks::GetOriginPos() const {
    return transform()->position();
}

void MkCheeks::RegisterType() {
    if (TypeRegistry::Get().Find("MkCheeks")) return;
    TypeBuilder<MkCheeks>("MkCheeks").Field("_mkType", &MkCheeks::_mkType);
}

// ---------------------------------------------------------------- lips

Vec3 MkLips::GetOriginPos() const {
    return HomeOf(_slot, transform());
}

// Opening fades the cap to alpha 0 while it rises to y 0.8; closing brings it back to alpha 1 at y
// 0.325, both in 0.5 seconds.
void MkLips::EnableCap(bool isOpen) {
    SpriteRenderer* cap = _cap.Get();
    if (!cap) return;
    // The fade is tied to the renderer and the move to its transform, so both must be stopped
    // before the cap can reverse halfway.
    Tweens::Kill(cap);
    Tweens::Kill(cap->transform());
    Ref<SpriteRenderer> ref = cap;
    auto get = [ref]() {
        SpriteRenderer* r = ref.Get();
        return r ? r->color() : Color{};
    };
    auto set = [ref](Color c) {
        if (SpriteRenderer* r = ref.Get()) r->SetColor(c);
    };
    Tweens::Fade(cap, get, set, isOpen ? 0.0f : 1.0f, 0.5f);
    Tweens::LocalMoveY(cap->transform(), isOpen ? CAP_OPEN_Y : CAP_CLOSE_Y, 0.5f);
}

void MkLips::OnPick() {
    EnableCap(true);
    SFXManager::Play(Configs::SOUND_INDEX::LIPSTICK_OPEN);
}

void MkLips::OnRelease() {
    Tweens::Kill(transform());
    // The world position is kept on re-parenting, so the tweens below glide the lipstick from the
    // hand to the slot's origin.
    if (GameObject* s = _slot.Get()) transform()->SetParent(s->transform(), true);
    Tweens::Scale(transform(), 1.0f, 0.25f);
    Tweens::LocalMove(transform(), {0, 0, 0}, 0.25f);
    Tweens::LocalRotate(transform(), {0, 0, 0}, 0.25f);
    Utils::SetLayer(gameObject(), Configs::LAYER_2D);
    EnableCap(false);
    SFXManager::Play(Configs::SOUND_INDEX::LIPSTICK_CLOSE);
}

void MkLips::OnDestroy() {
    Tweens::Kill(transform());
    if (SpriteRenderer* cap = _cap.Get()) {
        Tweens::Kill(cap);
        Tweens::Kill(cap->transform());
    }
}

void MkLips::RegisterType() {
    if (TypeRegistry::Get().Find("MkLips")) return;
    TypeBuilder<MkLips>("MkLips")
        .Field("_mkType", &MkLips::_mkType)
        .Field("_slot", &MkLips::_slot)
        .Field("_cap", &MkLips::_cap)
        .Field("_index", &MkLips::_index);
}

// ---------------------------------------------------------------- eyes

Vec3 MkEyes::GetOriginPos() const {
    return HomeOf(_slot, transform());
}

// Snaps the piece to its slot with no tween and resets position, rotation, scale, layer and tint,
// undoing what being carried changed. Alpha 1 shows it in the tray; alpha 0 hides it but leaves
// the object active.
void MkEyes::PlaceHome(float alpha) {
    Tweens::Kill(transform());
    if (GameObject* s = _slot.Get()) transform()->SetParent(s->transform(), false);
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalEulerAngles({0, 0, 0});
    transform()->SetLocalScale({1, 1, 1});
    Utils::SetLayer(gameObject(), Configs::LAYER_2D);
    if (auto* r = GetComponent<SpriteRenderer>()) {
        r->SetColor(Color{1, 1, 1, 1});
        SetAlpha(r, alpha);
    }
}

void MkEyes::OnRelease() {
    PlaceHome(1.0f);
}

void MkEyes::EquipItem() {
    PlaceHome(0.0f);
}

// PlaceHome sets alpha to 0 or 1, so the middle value separates the two states.
bool MkEyes::IsShown() const {
    auto* r = GetComponent<SpriteRenderer>();
    return r && r->color().a > 0.5f;
}

void MkEyes::OnDestroy() {
    Tweens::Kill(transform());
}

void MkEyes::RegisterType() {
    if (TypeRegistry::Get().Find("MkEyes")) return;
    TypeBuilder<MkEyes>("MkEyes")
        .Field("_mkType", &MkEyes::_mkType)
        .Field("_slot", &MkEyes::_slot)
        .Field("_index", &MkEyes::_index);
}

}  // namespace pd::game
