/*
 * Makes scene copies of template objects on request, and turns outlines drawn by a shader into
 * plain pictures over several frames. Each bake has an entry in _bakedOutlines, keyed by sprite
 * and material: FindOrStartBake finds or adds it, BakeInSteps advances it, and FinishBake hands
 * the finished picture to the outlines waiting in it. ReleaseUnusedOutlines frees the pixels of
 * pictures no outline holds but keeps the entry, so the same picture can be drawn again. An unset
 * template gives null or no effect. The emote effects run on a timed routine of their own, which
 * StopEff ends early.
 */
#include "game/dressup/ObjectsManager.h"

#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/BookController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/SFXManager.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/ItemCloseUp.h"
#include "game/dressup/PriceTag.h"
#include "game/story_base/ChatBox.h"

namespace pd::game {

namespace {
// Copies the whole object that carries the component. A missing template gives null, so callers
// test the result and need not test the template first.
GameObject* Copy(const Component* c, Transform* parent) {
    if (!c) return nullptr;
    return c->world().Instantiate(c->gameObject(), parent);
}
}  // namespace

void ObjectsManager::Awake() {
    Singleton::Awake();
    world().services().Provide<EffectsHooks>(this);
}

void ObjectsManager::OnDestroy() {
    // Withdrawn before the base class tears down, the reverse of Awake, so the service is not left
    // pointing at a destroyed manager.
    world().services().Withdraw<EffectsHooks>(this);
    Singleton::OnDestroy();
}

// The original has to be a component: for any other object the cast gives null, and so does Copy.
// The copy becomes a child of this manager before its position is set.
GameObject* ObjectsManager::Spawn(const Object* original, Vec3 pos) {
    auto* c = dynamic_cast<const Component*>(original);
    GameObject* go = Copy(c, transform());
    if (go) go->transform()->SetPosition(pos);
    return go;
}

SpriteRenderer* ObjectsManager::CreateOutline(Transform* parent) {
    GameObject* go = Copy(_outline.Get(), parent);
    if (!go) return nullptr;
    // Zero offset and unit scale lay the outline exactly over its parent, whatever the template's
    // own transform says.
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    return go->GetComponent<SpriteRenderer>();
}

namespace {
bool IsOutlineMaterial(const std::shared_ptr<Material>& m) {
    return m && m->GetShader() && m->GetShader()->Name() == "S_Outline";
}
}  // namespace

// Returns the entry for this sprite and material, whether finished, running or just started, or
// null when the material is not an outline one or no bake can start. The pointer leads into
// _bakedOutlines, so it holds only until entries are next added or erased.
ObjectsManager::BakedOutline* ObjectsManager::FindOrStartBake(const std::shared_ptr<Sprite>& source,
                                                              const std::shared_ptr<Material>& mat) {
    if (!source || !IsOutlineMaterial(mat)) return nullptr;
    // Both keys are weak, so the list keeps no sprite or material alive; an entry goes once either
    // has died.
    std::erase_if(_bakedOutlines, [](const BakedOutline& b) { return b.source.expired() || b.material.expired(); });
    ReleaseUnusedOutlines();
    // Blended edges keep the outline's colour: the picture starts as that colour, clear.
    Color c = mat->GetColor("_OutlineColor");
    c.a = 0;
    for (BakedOutline& b : _bakedOutlines) {
        if (b.source.lock() != source || b.material.lock() != mat) continue;
        auto target = b.baked ? std::dynamic_pointer_cast<RenderTexture>(b.baked->GetTexture()) : nullptr;
        if (!b.pending && target && !target->HoldsPixels()) {
            // Given back while unused: drawn again into the same picture; until then the
            // outlines asking for it keep the outline shader, as for a new one.
            auto again = std::make_shared<SpriteBake>();
            again->source = source;
            again->material = mat;
            again->target = std::move(target);
            // The bake gets the existing sprite as its result, so the entry still has the same
            // sprite object once the pixels are back.
            again->result = b.baked;
            again->clear = c;
            b.pending = std::move(again);
            StartBakeRoutine();
        }
        return &b;
    }
    Renderer* r = Renderer::Of(world());
    if (!r) return nullptr;
    auto bake = r->StartBake(source, mat, c, source->Name() + " outline");
    if (!bake) return nullptr;  // keeps drawing through the outline shader
    _bakedOutlines.push_back({source, mat, std::move(bake), nullptr, {}});
    // The entry must be in the list first, because StartBakeRoutine may finish on the spot
    // whatever the list holds.
    StartBakeRoutine();
    return &_bakedOutlines.back();
}

void ObjectsManager::StartBakeRoutine() {
    RoutineScheduler* rs = RoutineScheduler::Of(world());
    // One routine serves the whole list: while it runs, a new entry is picked up by its next pass.
    if (rs && !rs->IsRunning(_bakeRoutine)) _bakeRoutine = StartRoutine(this, BakeInSteps());
    // With no scheduler, or no routine started, nothing would advance the bakes, so the pending
    // ones are drawn in full here.
    if (!rs || !_bakeRoutine)
        for (BakedOutline& b : _bakedOutlines)
            if (b.pending) FinishBake(b, std::numeric_limits<long long>::max());
}

// There is no timer: the looks come from FindOrStartBake and, with atOnce, from the closing of the
// book. The first look stamps unusedSince and a later one frees the pixels, so with a limit of 10
// a picture first seen unused at 100 is kept at 105 and released at 112.
void ObjectsManager::ReleaseUnusedOutlines(bool atOnce) {
    const double now = world().time().unscaledTime;
    for (BakedOutline& b : _bakedOutlines) {
        if (b.pending || !b.baked) continue;
        // Only this list holds it: no outline can show it without asking for it again.
        if (b.baked.use_count() > 1) {
            // Held by an outline again, so the wait starts over from the next unused look.
            b.unusedSince = -1;
            continue;
        }
        if (b.unusedSince < 0) b.unusedSince = now;
        if (!atOnce && now - b.unusedSince < kUnusedOutlineSeconds) continue;
        // Only the pixels go. The entry and its sprite stay, and FindOrStartBake notices the loss
        // through HoldsPixels.
        if (auto target = std::dynamic_pointer_cast<RenderTexture>(b.baked->GetTexture())) target->Release();
    }
}

// False means there is more to draw and the bake stays pending. Otherwise the bake ends: its
// result becomes the entry's picture if it is Done, and if there is no picture at all the waiting
// outlines stay on the shader.
bool ObjectsManager::FinishBake(BakedOutline& b, long long maxPixels) {
    Renderer* r = Renderer::Of(world());
    if (b.pending && r && !r->ContinueBake(*b.pending, maxPixels)) return false;
    if (b.pending && b.pending->Done()) b.baked = b.pending->result;
    b.pending = nullptr;
    // An outline may have been destroyed or given another sprite or material while it waited; it
    // is switched only if it still shows the pair this picture was made from.
    for (auto& ref : b.waiting)
        if (SpriteRenderer* o = ref.Get();
            o && b.baked && o->sprite() == b.source.lock() && o->sharedMaterial() == b.material.lock()) {
            o->SetSprite(b.baked);
            // The outline is already drawn into the picture; keeping the material would apply the
            // shader to it a second time.
            o->SetSharedMaterial(nullptr);
        }
    b.waiting.clear();
    return true;
}

Routine ObjectsManager::BakeInSteps() {
    // A share of the outline pictures each frame; until one is complete its outline keeps
    // drawing through the outline shader, so nothing waits for it.
    for (bool left = true; left;) {
        co_await NextFrame();
        long long budget = kBakePixelsPerFrame;
        left = false;
        for (BakedOutline& b : _bakedOutlines) {
            if (!b.pending) continue;
            // The frame's share is spent with a bake still pending, so the loop needs another
            // frame.
            if (budget <= 0) {
                left = true;
                break;
            }
            const SpriteBake& p = *b.pending;
            const long long width = p.target->Width(), rowsBefore = p.nextRow, rows = p.target->Height();
            // FinishBake clears b.pending when the bake ends; this copy keeps the bake alive so
            // its progress can still be read below.
            const std::shared_ptr<SpriteBake> keep = b.pending;
            if (!FinishBake(b, budget)) left = true;
            // The charge is the rows drawn times the width: 64 rows of a picture 256 wide cost
            // 16384, a whole frame's budget, and the next pending picture waits a frame. A
            // finished bake counts up to its full height. At least one row is charged, so a step
            // that moves no row still uses up budget.
            budget -= std::max<long long>(1, (keep->Done() ? rows : keep->nextRow) - rowsBefore) * width;
        }
    }
}

void ObjectsManager::PrepareOutline(const std::shared_ptr<Sprite>& sprite, const std::shared_ptr<Material>& material) {
    FindOrStartBake(sprite, material);
}

void ObjectsManager::BakeOutline(SpriteRenderer* outline) {
    if (!outline || !outline->sprite()) return;
    BakedOutline* b = FindOrStartBake(outline->sprite(), outline->sharedMaterial());
    if (!b) return;
    // Queued before the check below, so a picture that is already finished reaches this outline
    // through FinishBake too. Nothing is left to draw then, hence 0 pixels.
    b->waiting.push_back(outline);
    if (!b->pending) FinishBake(*b, 0);
}

void ObjectsManager::KeepPutOnReady(GameObject* screen, const std::vector<const GameObject*>& also) {
    std::vector<const GameObject*> roots = also;
    // These are the templates that ShowDollEquip and ShowDollSparklingBox copy, not copies of
    // them; an unset one is skipped.
    for (const ParticleSystem* fx : {_dollEquip.Get(), _dollSparkingBox.Get()})
        if (fx) roots.push_back(fx->gameObject());
    if (const ChatBox* bubble = _chatbox.Get()) roots.push_back(bubble->gameObject());
    // A Ref and not the raw pointer, because the check below outlives this call and the screen may
    // be destroyed by then, which counts as no longer up.
    Ref<GameObject> shown = screen;
    auto up = [shown] {
        const GameObject* s = shown.Get();
        if (!s || !s->activeInHierarchy()) return false;
        // The book stays active when it slides away: what it shows may go then.
        const auto* book = s->GetComponent<BookController>();
        return !book || book->OnScreen(ScreenPictures::kLookFrames);
    };
    // One a frame at first: bringing a picture back costs a few milliseconds (decoding, its
    // smaller sizes). Once the book has gone, baked outlines no outline shows go too: one
    // needed again is baked again, drawn live meanwhile.
    _putOnPictures.Hold(this, roots, up, {.oneAFrame = true, .onClosed = [this] { ReleaseUnusedOutlines(true); }});
}

// The copy's position and scale are left alone here, where CreateOutline resets both.
SpriteRenderer* ObjectsManager::CreateSilhouette(Transform* parent) {
    GameObject* go = Copy(_silhouette.Get(), parent);
    return go ? go->GetComponent<SpriteRenderer>() : nullptr;
}

// Size and offset are read from the template. Without a parent only the template's local position
// is applied.
void ObjectsManager::PlaceMarker(GameObject* marker, const GameObject* original, Transform* parent) const {
    Transform* t = marker->transform();
    Vec3 size = original->transform()->localScale();
    Vec3 local = original->transform()->localPosition();
    if (!parent) {
        t->SetLocalPosition(local);
        return;
    }
    // Undo the item's scale so every tag reads the same, and sit on the picture's lower edge
    // so the item itself stays in view.
    Vec3 ps = parent->lossyScale();
    // A scale near zero counts as 1, to avoid dividing by it. An item at scale 0.5 gives 2, so a
    // marker of size 1 gets local scale 2 and shows at 1 again; a mirrored item at -1 gives -1,
    // which turns the marker back.
    auto inv = [](float v) { return std::fabs(v) > 1e-5f ? 1.0f / v : 1.0f; };
    t->SetLocalScale({size.x * inv(ps.x), size.y * inv(ps.y), size.z});
    float y = 0;
    // The 0.3 is a distance outside the item's scale, converted into its units: a lower edge at
    // -1.2 and scale 0.5 give -1.2 + 0.6 = -0.6. On a low picture the sum can rise past the item's
    // origin, and the min below stops it there: -0.4 + 0.6 = 0.2 becomes 0.
    if (auto* r = parent->gameObject()->GetComponent<SpriteRenderer>())
        if (const Sprite* s = r->sprite().get()) y = s->BoundsMin().y + 0.3f * inv(ps.y);
    t->SetLocalPosition({0, std::min(0.0f, y), local.z * inv(ps.z)});
}

GameObject* ObjectsManager::ShowPriceTag(int value, Transform* parent) {
    PriceTag* original = _priceTag.Get();
    GameObject* go = Copy(original, parent);
    if (!go) return nullptr;
    // The original is known to be set here, since Copy returned an object.
    PlaceMarker(go, original->gameObject(), parent);
    if (PriceTag* tag = go->GetComponent<PriceTag>()) tag->SetPrice(value);
    return go;
}

GameObject* ObjectsManager::ShowIconAds(Transform* parent) {
    if (!_iconAds) return nullptr;
    GameObject* go = world().Instantiate(_iconAds.Get(), parent);
    if (go) PlaceMarker(go, _iconAds.Get(), parent);
    return go;
}

ChatBox* ObjectsManager::ShowCustomChatbox(Vec3 position) {
    GameObject* go = Spawn(_chatbox.Get(), position);
    return go ? go->GetComponent<ChatBox>() : nullptr;
}

void ObjectsManager::ShowDollSparklingBox(Vec3 pos) {
    Spawn(_dollSparkingBox.Get(), pos);
}

// The sound does not depend on the copy: it plays even when the template is unset. The same goes
// for the doll house and equip effects below.
void ObjectsManager::ShowDollSparklingBoxSmall(Vec3 pos) {
    Spawn(_dollSparkingBoxSmall.Get(), pos);
    SFXManager::Play(Configs::SOUND_INDEX::SPARKLE);
}

GameObject* ObjectsManager::ShowEffDollHouse(Vec3 pos) {
    GameObject* go = Spawn(_effDollHouse.Get(), pos);
    SFXManager::Play(Configs::SOUND_INDEX::SPARKLE);
    return go;
}

void ObjectsManager::ShowDollEquip(Vec3 pos) {
    Spawn(_dollEquip.Get(), pos);
    SFXManager::Play(Configs::SOUND_INDEX::STAR);
}

void ObjectsManager::ShowScoreEffect(Vec3 startPos, Vec3 endPos, Callback callBack) {
    GameObject* go = Spawn(_sparkingTrail.Get(), startPos);
    // With no trail to fly, the callback runs at once, so whatever waits for it still goes on.
    if (!go) {
        if (callBack) callBack();
        return;
    }
    Ref<GameObject> trail = go;
    // The trail is looked up through its Ref after the callback has run, so one destroyed in the
    // meantime, even by the callback, is skipped.
    Tweens::Move(go->transform(), endPos, 0.65f).OnComplete([trail, callBack] {
        if (callBack) callBack();
        if (GameObject* g = trail.Get())
            if (auto* ps = g->GetComponent<ParticleSystem>()) ps->Stop();
    });
}

ItemInspector* ObjectsManager::CreateItemInspection(int index) {
    AdsHooks* ads = world().services().Require<AdsHooks>();
    // Without the ads service the choice falls to _itemInspector. The index is checked against the
    // chosen list alone; the other list is no fallback.
    auto& list = ads && ads->RemoteBool("is_new_battle") ? _newItemInspector : _itemInspector;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    GameObject* go = Copy(list[static_cast<size_t>(index)].Get(), transform());
    return go ? go->GetComponent<ItemInspector>() : nullptr;
}

void ObjectsManager::RandomizeHandTexture() {
    if (_listTextureHand.empty()) return;
    // The result indexes the list unchecked, so this relies on Range leaving out its upper bound.
    int i = Random::Range(0, static_cast<int>(_listTextureHand.size()));
    Log::Info("Randomize Hand " + std::to_string(i));
    auto& skin = _listTextureHand[static_cast<size_t>(i)];
    // The textures are set on the materials themselves, so whatever draws with these materials
    // changes skin together. A tutorial list too short for i falls back to the hand's own skin,
    // while a short front list leaves the front materials as they were.
    if (_handMaterial) _handMaterial->SetTexture("_MainTex", skin);
    if (_tutMaterial)
        _tutMaterial->SetTexture(
            "_MainTex", i < static_cast<int>(_listTextureTut.size()) ? _listTextureTut[static_cast<size_t>(i)] : skin);
    if (i < static_cast<int>(_listTextureHandFront.size())) {
        auto& front = _listTextureHandFront[static_cast<size_t>(i)];
        if (_handFrontMaterial) _handFrontMaterial->SetTexture("_MainTex", front);
        if (_tutFrontMaterial) _tutFrontMaterial->SetTexture("_MainTex", front);
    }
}

AudioClipPtr ObjectsManager::GetEmoteAudio(int index) const {
    if (index < 0 || index >= static_cast<int>(_emoteAudio.size())) return nullptr;
    return _emoteAudio[static_cast<size_t>(index)];
}

// Passing false does nothing; StopEff is what ends the effects. A new call replaces a sequence
// still under way, so its two second wait starts again.
void ObjectsManager::ActiveEffWhenDone(bool isActive) {
    if (!isActive || !gameObject()->activeInHierarchy()) return;
    if (_emoteRoutine) StopRoutine(_emoteRoutine);
    _emoteRoutine = StartRoutine(this, EmoteSequence());
}

Routine ObjectsManager::EmoteSequence() {
    co_await Wait(2.0f);
    if (auto* a = _effHaha.Get()) a->Play();
    if (auto* b = _effLove.Get()) b->Play();
    co_await Wait(5.0f);
    // The effects are fetched anew after the wait, since they may have been destroyed during it.
    // They stop 7 seconds after the start: 2 of waiting and 5 of playing.
    if (auto* a = _effHaha.Get()) a->Stop();
    if (auto* b = _effLove.Get()) b->Stop();
    _emoteRoutine = {};
}

void ObjectsManager::StopEff() {
    if (_emoteRoutine) StopRoutine(_emoteRoutine);
    // The routine is stopped before the effects; left running in its first two seconds, it would
    // start them again after this call.
    _emoteRoutine = {};
    if (auto* a = _effHaha.Get()) a->Stop();
    if (auto* b = _effLove.Get()) b->Stop();
}

void ObjectsManager::RegisterType() {
    // Makes repeated calls harmless. CollectionDataSO is registered ahead of this type, whose
    // _collectionData field holds such objects.
    if (TypeRegistry::Get().Find("ObjectsManager")) return;
    CollectionDataSO::RegisterType();
    TypeBuilder<ObjectsManager>("ObjectsManager")
        .Field("_outline", &ObjectsManager::_outline)
        .Field("_silhouette", &ObjectsManager::_silhouette)
        .Field("_itemInspector", &ObjectsManager::_itemInspector)
        .Field("_newItemInspector", &ObjectsManager::_newItemInspector)
        .Field("_sparkingTrail", &ObjectsManager::_sparkingTrail)
        .Field("_dollSparkingBox", &ObjectsManager::_dollSparkingBox)
        .Field("_dollSparkingBoxSmall", &ObjectsManager::_dollSparkingBoxSmall)
        .Field("_effDollHouse", &ObjectsManager::_effDollHouse)
        .Field("_dollEquip", &ObjectsManager::_dollEquip)
        .Field("_priceTag", &ObjectsManager::_priceTag)
        .Field("_iconAds", &ObjectsManager::_iconAds)
        .Field("_chatbox", &ObjectsManager::_chatbox)
        .Field("_handMaterial", &ObjectsManager::_handMaterial)
        .Field("_tutMaterial", &ObjectsManager::_tutMaterial)
        .Field("_listTextureHand", &ObjectsManager::_listTextureHand)
        .Field("_handFrontMaterial", &ObjectsManager::_handFrontMaterial)
        .Field("_tutFrontMaterial", &ObjectsManager::_tutFrontMaterial)
        .Field("_listTextureHandFront", &ObjectsManager::_listTextureHandFront)
        .Field("_listTextureTut", &ObjectsManager::_listTextureTut)
        .Field("_collectionData", &ObjectsManager::_collectionData)
        .Field("_effHaha", &ObjectsManager::_effHaha)
        .Field("_effLove", &ObjectsManager::_effLove);
}

void CollectionDataSO::RegisterType() {
    if (TypeRegistry::Get().Find("CollectionDataSO")) return;
    TypeBuilder<CollectionDataSO>("CollectionDataSO")
        .Field("_collectionName", &CollectionDataSO::_collectionName)
        .Field("_listItemSets", &CollectionDataSO::_listItemSets)
        .Field("_preview", &CollectionDataSO::_preview)
        .Field("_bg", &CollectionDataSO::_bg)
        .Field("_title", &CollectionDataSO::_title)
        .Field("_index", &CollectionDataSO::_index)
        .Field("_detail", &CollectionDataSO::_detail);
}

// An id outside the list gives the first text: with two texts, id 5 returns texts[0]. An empty
// text at a valid id is returned as it is. The result is a reference into texts, or to a static
// empty string, so the list must outlive its use.
const std::string& CollectionDataSO::InLanguage(const std::vector<std::string>& texts, int languageId) {
    static const std::string kNone;
    if (texts.empty()) return kNone;
    if (languageId >= 0 && languageId < static_cast<int>(texts.size())) return texts[static_cast<size_t>(languageId)];
    return texts.front();
}

}  // namespace pd::game
