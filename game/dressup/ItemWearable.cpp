/*
 * Runs one clothing or makeup item through its life: lying on a book page, perhaps locked, then
 * carried by the hand, then worn on the doll or returned. Start gives it the book picture, a
 * hidden silhouette marking its slot, and a lock if it is not owned. OnPickUpItem, SetupEquiped
 * and DropItem then switch picture, layer, collider and outline together, so each state must be
 * entered through its method. Ownership is stored under the object's name, which copies of the
 * same item share. Changes that show on the page also ask the item's set to redraw its page
 * picture.
 */
#include "game/dressup/ItemWearable.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/SlotData.h"

namespace pd::game {

void ItemWearable::Awake() {
    if (!_collider) _collider = GetComponent<BoxCollider>();
    if (!_renderer) _renderer = GetComponent<SpriteRenderer>();
    _attachmentOffsets.clear();
    SpriteRenderer* own = _renderer.Get();
    int base = own ? own->sortingOrder() : 0;
    for (auto& a : _attatchment) {
        SpriteRenderer* r = a.Get();
        // Orders are kept relative to the item: with the item at 10, a part at 12 stores 2. An
        // empty slot stores 0 so that the indices still match _attatchment.
        _attachmentOffsets.push_back(r ? r->sortingOrder() - base : 0);
    }
    // The size on the page, remembered before the hand starts scaling the item.
    _restScale = transform()->localScale();
    // A copy keeps its original's worn picture; its renderer may show the book's.
    if (!_wornSprite && own) _wornSprite = own->sprite();
    // Recorded while still unset, as ShowInBook later resizes the collider to the book picture.
    if (BoxCollider* box = _collider.Get(); box && _wornColliderSize == Vec3{}) _wornColliderSize = box->size();
    // The width check keeps the division below from dividing by zero.
    if (_bookSprite && !_bookShown && _wornSprite && _bookSprite->Size().x > 0) {
        // Enlarges the book picture towards the worn one's width but never shrinks it. Worn 3 wide
        // against book 2 gives 1.5, if kBookPictureGrowth allows that much, and dividing the
        // pixels per unit by 1.5 draws it that much larger.
        const float grow = std::clamp(_wornSprite->Size().x / _bookSprite->Size().x, 1.0f, kBookPictureGrowth);
        _bookShown = std::make_shared<Sprite>(_bookSprite->GetTexture(), _bookSprite->Rect(), _bookSprite->Pivot(),
                                              _bookSprite->PixelsPerUnit() / grow, _bookSprite->Name());
    }
}

std::shared_ptr<Sprite> ItemWearable::WornPicture() const {
    // Preferred over the renderer's sprite, which may be the book picture at the moment.
    if (_wornSprite) return _wornSprite;
    return Preview();
}

bool ItemWearable::ShowsBookPicture() const {
    SpriteRenderer* r = _renderer.Get();
    // Compares the sprite object itself, which works because ShowInBook sets exactly this one.
    return _bookShown && r && r->sprite() == _bookShown;
}

void ItemWearable::ShowInBook(bool inBook) {
    SpriteRenderer* r = _renderer.Get();
    // An item without a separate book picture looks the same in both places, so its sprite,
    // collider and attachments stay as they are.
    if (!_bookShown || !_wornSprite || !r) return;
    // A collider made after waking (a template without one) is the worn picture's.
    BoxCollider* collider = _collider.Get();
    // Not taken while the book picture is up, because the collider may then have the book's size.
    if (collider && _wornColliderSize == Vec3{} && !ShowsBookPicture()) _wornColliderSize = collider->size();
    r->SetSprite(inBook ? _bookShown : _wornSprite);
    if (BoxCollider* box = collider) {
        const Vec2 size = _bookShown->Size();
        // The touch box follows the visible picture in width and height but keeps its own depth.
        box->SetSize(inBook ? Vec3{size.x, size.y, _wornColliderSize.z} : _wornColliderSize);
    }
    // The book's picture already holds the attachments' parts.
    for (auto& ref : _attatchment)
        if (SpriteRenderer* a = ref.Get()) a->gameObject()->SetActive(!inBook);
}

void ItemWearable::Start() {
    if (IsClone) {
        // A copy on a doll never shows a lock.
        if (GameObject* lock = _iconLock.Get()) world().Destroy(lock);
        _iconLock = nullptr;
        // A copy has no slot in the book either, so the silhouette and ownership steps are
        // skipped.
        return;
    }
    // Comes before CreateSilhouette, which copies whatever picture the renderer shows. An item
    // already worn keeps its worn picture.
    if (!IsEquiped) ShowInBook(true);
    CreateSilhouette();
    CheckUnlock();
    CheckAttachment(false, Configs::LAYER_2D);
}

void ItemWearable::OnDisable() {
    // The item's running moves and scalings must not go on while it is hidden.
    Tweens::Kill(transform());
}

std::shared_ptr<Sprite> ItemWearable::Preview() const {
    SpriteRenderer* r = _renderer.Get();
    // The picture shown right now, whether the book's or the worn one.
    return r ? r->sprite() : nullptr;
}

Vec3 ItemWearable::OriginPos() const {
    GameObject* s = _silhouette.Get();
    // The slot holds the page position even while the item is away on the hand or the doll.
    // Without a slot the result is the zero vector.
    return s ? s->transform()->position() : Vec3{};
}

void ItemWearable::SetItemLayer(int layer) {
    Utils::SetLayer(gameObject(), layer);
}

void ItemWearable::CheckAttachment(bool isEnableOutline, int layer) {
    for (auto& ref : _attatchment) {
        SpriteRenderer* a = ref.Get();
        if (!a) continue;
        a->gameObject()->SetLayer(layer);
        Transform* t = a->transform();
        // By convention the first child of an attachment is its outline; an attachment without
        // children just has none.
        if (t->childCount() > 0) {
            GameObject* outline = t->GetChild(0)->gameObject();
            outline->SetLayer(layer);
            outline->SetActive(isEnableOutline);
            // Baking is left until the outline is really shown.
            if (isEnableOutline)
                if (ObjectsManager* om = ObjectsManager::Instance())
                    om->BakeOutline(outline->GetComponent<SpriteRenderer>());
        }
    }
}

bool ItemWearable::CheckIfConflict(SLOT_ID slotId) const {
    for (SLOT_ID s : _slotConflict)
        if (s == slotId) return true;
    return false;
}

std::string ItemWearable::SetsNameOf(const std::string& name) {
    // Reduces an object name to its set's name. "Party 2" is cut at the first space to "Party";
    // without a space one last character goes, so "PartyA" also gives "Party". An empty name stays
    // empty.
    size_t space = name.find(' ');
    if (space != std::string::npos) return name.substr(0, space);
    return name.empty() ? name : name.substr(0, name.size() - 1);
}

std::string ItemWearable::GetSetsName() const {
    ItemSets* set = _itemSet.Get();
    // An item outside any set gives an empty name.
    return set ? SetsNameOf(set->gameObject()->name()) : std::string();
}

// Refines a touch on the collider box with the item's shape mask, so that a transparent corner
// need not count. With no usable mask or sprite the whole box counts.
bool ItemWearable::CoversPoint(Vec3 worldPoint, float radius) const {
    SpriteRenderer* r = _renderer.Get();
    const Sprite* sprite = r ? r->sprite().get() : nullptr;
    // The mask is the worn picture's; the book's own picture is its whole box.
    if (_hitMask.empty() || !sprite || ShowsBookPicture()) return true;
    Vec3 local = transform()->InverseTransformPoint(worldPoint);
    Vec2 mn = sprite->BoundsMin(), mx = sprite->BoundsMax();
    float w = mx.x - mn.x, h = mx.y - mn.y;
    if (w <= 0 || h <= 0) return true;
    int rows = static_cast<int>(_hitMask.size());
    int cols = static_cast<int>(_hitMask[0].size());
    if (cols == 0) return true;
    // The radius in local units, as cells around the point.
    Vec3 s = transform()->lossyScale();
    float scale = std::max(1e-4f, std::max(std::fabs(s.x), std::fabs(s.y)));
    // The mask is read in the item's own space, so a radius of 0.2 on an item scaled by 2 becomes
    // 0.1.
    float rl = radius / scale;
    auto cell = [&](float x, float y) {
        // Row 0 is the top of the picture, hence the flipped y. With bounds from -1 to 1 and a 10
        // by 10 mask, the point (0.5, 0.5) gives u 0.75 and v 0.25, that is column 7, row 2.
        float u = (x - mn.x) / w, v = (mx.y - y) / h;
        // Leaving out 1 itself keeps the row index inside the mask.
        if (u < 0 || u >= 1 || v < 0 || v >= 1) return false;
        auto row = static_cast<size_t>(v * static_cast<float>(rows));
        auto col = static_cast<size_t>(u * static_cast<float>(cols));
        // Rows may differ in length; a column past the end of its row counts as empty.
        return col < _hitMask[row].size() && _hitMask[row][col] == '1';
    };
    // Samples the point first, then eight neighbours one radius away; a single filled cell is
    // enough.
    for (float dy : {0.0f, -rl, rl})
        for (float dx : {0.0f, -rl, rl})
            if (cell(local.x + dx, local.y + dy)) return true;
    return false;
}

// ---- locks and purchase

void ItemWearable::CheckUnlock() {
    // An item with neither an ad nor a price is free and needs no key.
    if (!_isRequireAds && _costInCoin == 0) return;
    // The object's name is the ownership key, so renaming an item in the data would detach it from
    // what players already own.
    bool unlocked = UserData::CheckUniqueKey(gameObject()->name());
    IsLock = !unlocked;
    ObjectsManager* om = ObjectsManager::Instance();
    // An existing lock icon is kept, so repeated checks do not stack badges. The ad badge takes
    // precedence over a price.
    if (IsLock && !_iconLock && om) {
        if (_isRequireAds) _iconLock = om->ShowIconAds(transform());
        else if (_costInCoin > 0) _iconLock = om->ShowPriceTag(_costInCoin, transform());
    } else if (!IsLock) {
        if (GameObject* lock = _iconLock.Get()) lock->SetActive(false);
    }
}

void ItemWearable::CheckUnlockCondition() {
    // Another copy of this item (the same set from a collection, say) was bought or unlocked
    // since this one was built: it is owned, with no second charge or ad.
    if (UserData::CheckUniqueKey(gameObject()->name())) {
        ShowUnlocked();
        return;
    }
    // The ad and the unlock view answer later, when this item may already be destroyed, so their
    // callbacks go through a weak reference.
    Ref<ItemWearable> self = this;
    if (_isRequireAds) {
        // Ads and coins are kept exclusive: an ad item never charges coins.
        if (AdsHooks* ads = world().services().Require<AdsHooks>())
            ads->ShowRewarded([self](bool ok) {
                if (ItemWearable* me = self.Get(); ok && me) me->UnlockItem();
            });
        return;
    }
    // No ad and no price leaves nothing to buy.
    if (_costInCoin <= 0) return;
    // Too few coins opens the unlock view instead. With a price of 100, a balance of 60 ends up
    // here and one of 100 goes on to the purchase.
    if (UserData::Coin() < _costInCoin) {
        UiHooks* ui = world().services().Require<UiHooks>();
        if (!ui) {
            Log::Warning("unlock view: no interface manager in the loaded scenes");
            return;
        }
        ui->ShowUnlockView(Preview(), [self] {
            auto* me = self.Get();
            // The event is logged only if the unlock was really stored.
            if (!me || !me->UnlockItem()) return;
            TrackOnce(me->world(), "Purchase_by_ads");
        });
        return;
    }
    // The coins and the unlock are one write: both land or neither does.
    const UserData::Purchase bought = UserData::BuyWithCoins(gameObject()->name(), _costInCoin);
    if (bought == UserData::Purchase::Failed) {
        // Enough coins, but the purchase could not be stored: nothing is taken or shown.
        if (UiHooks* ui = world().services().Find<UiHooks>()) ui->ShowSaveFailedNotice();
        return;
    }
    // The store already had the key, so the item just shows as owned, without the celebration and
    // purchase event.
    if (bought == UserData::Purchase::Owned) {
        ShowUnlocked();
        return;
    }
    // BuyWithCoins has stored the key by now, so UnlockItem finds it and goes on to the visible
    // part.
    UnlockItem();
    TrackOnce(world(), "Purchase_success");
}

// Stores the key if needed, then updates this item and its duplicates. Returns false when the key
// could not be stored, and in that case the lock stays.
bool ItemWearable::UnlockItem() {
    const std::string key = gameObject()->name();
    // Nothing is shown as owned that the store does not hold: stored at once, or not at all.
    if (!UserData::CheckUniqueKey(key) && !UserData::SetUniqueKeyNow(key)) {
        if (UiHooks* ui = world().services().Find<UiHooks>()) ui->ShowSaveFailedNotice();
        return false;
    }
    ShowUnlocked();
    // A collection can put a set the chapter has into the book a second time.
    for (ItemWearable* other : world().FindObjectsOfType<ItemWearable>())
        if (other != this && !other->IsClone && other->IsLock && other->gameObject()->name() == key)
            other->ShowUnlocked();
    if (ObjectsManager* om = ObjectsManager::Instance()) om->ShowDollEquip(transform()->position());
    AdsHooks* ads = world().services().Require<AdsHooks>();
    // What follows is analytics, so a missing ads service does not turn a finished unlock into a
    // failure.
    if (!ads) return true;
    if (ActiveSceneIndex(world()) == static_cast<int>(Configs::SCENE_INDEX::BATTLE))
        ads->LogEvent("Buy_battle_" + std::to_string(UserData::BattleCount()));
    if (_itemSet) ads->LogEvent("Buy_item_set_" + GetSetsName());
    return true;
}

void ItemWearable::ShowUnlocked() {
    if (GameObject* lock = _iconLock.Get()) lock->SetActive(false);
    // The set renders its page at the end of a frame, by which time the lock icon is hidden and
    // stays out of the picture.
    if (ItemSets* set = _itemSet.Get()) set->GenerateTexture();
    IsLock = false;
}

// ---- book, hand and doll

void ItemWearable::CreateSilhouette() {
    // One slot per item. The first call should come while the item still lies on its page, because
    // the parent and local position are taken from there.
    if (_silhouette) return;
    ObjectsManager* om = ObjectsManager::Instance();
    if (!om) return;
    SpriteRenderer* s = om->CreateSilhouette(transform()->parent());
    if (!s) return;
    s->SetSprite(Preview());
    if (SpriteRenderer* own = _renderer.Get()) s->SetSortingOrder(own->sortingOrder());
    Transform* st = s->transform();
    st->SetLocalPosition(transform()->localPosition());
    // Uses the remembered page scale, since the current one may be in the middle of a tween.
    st->SetLocalScale(_restScale);
    s->gameObject()->SetName("Slot_" + gameObject()->name());
    // Hidden until the item leaves the page, yet its transform still serves as the way back.
    s->gameObject()->SetActive(false);
    _silhouette = s->gameObject();
}

void ItemWearable::UpdateSilhouette(bool isEnable) {
    if (GameObject* s = _silhouette.Get()) s->SetActive(isEnable);
    // An item leaving or returning changes the page, so its picture is redrawn.
    if (ItemSets* set = _itemSet.Get()) set->UpdateTexture();
}

void ItemWearable::OnPickUpItem() {
    // Does nothing if Start has already made the slot.
    CreateSilhouette();
    UpdateSilhouette(true);
    ShowInBook(false);
    // The outline pictures it will wear are drawn while the hand carries it.
    PrepareOutlines();
    // A leftover tween would fight the new scaling below.
    Tweens::Kill(transform());
    SetItemLayer(Configs::LAYER_3D_OVERLAY);
    CheckAttachment(false, Configs::LAYER_3D_OVERLAY);
    // The hand is the parent by now, so zero means centred on it.
    transform()->SetLocalPosition({0, 0, 0});
    // Off while carried, so the item does not catch touches itself; OnEquipItem and DropItem turn
    // it back on.
    if (auto* colliderPtr = _collider.Get()) colliderPtr->SetEnabled(false);
    Tweens::Scale(transform(), 1.2f, 0.25f);
    SFXManager::Play(Configs::SOUND_INDEX::ITEM_PICK_UP);
    TrackOnce(world(), "Step_Choose_item");
}

void ItemWearable::PrepareOutlines() {
    ObjectsManager* om = ObjectsManager::Instance();
    if (!om) return;
    // Uses the picture and material that CreateOutline will need, so the work is done before the
    // item reaches the doll.
    if (SpriteRenderer* t = om->_outline.Get()) om->PrepareOutline(WornPicture(), t->sharedMaterial());
    for (auto& ref : _attatchment)
        if (SpriteRenderer* a = ref.Get(); a && a->transform()->childCount() > 0)
            if (auto* o = a->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>())
                om->PrepareOutline(o->sprite(), o->sharedMaterial());
}

void ItemWearable::CreateOutline(std::shared_ptr<Sprite> sprite) {
    // A fresh outline each time it is put on; the old one goes so they never pile up.
    if (GameObject* old = _outLine.Get()) world().Destroy(old);
    _outLine = nullptr;
    ObjectsManager* om = ObjectsManager::Instance();
    SpriteRenderer* o = om ? om->CreateOutline(transform()) : nullptr;
    if (!o) return;
    o->SetSprite(std::move(sprite));
    // Baking works from the sprite, so that has to be set first.
    om->BakeOutline(o);
    // One below the item, so the outline is drawn behind it.
    if (SpriteRenderer* own = _renderer.Get()) o->SetSortingOrder(own->sortingOrder() - 1);
    _outLine = o->gameObject();
}

void ItemWearable::SetupEquiped(const SlotData& slotData) {
    // With an offset of 2 and a slot base of 100 the item draws at 102, a part with stored offset
    // 1 at 103, and the outline at 101.
    int order = _indexOffset + slotData.BaseIndex();
    if (auto* rendererPtr = _renderer.Get()) rendererPtr->SetSortingOrder(order);
    for (size_t i = 0; i < _attatchment.size(); ++i)
        if (SpriteRenderer* a = _attatchment[i].Get())
            a->SetSortingOrder(order + (i < _attachmentOffsets.size() ? _attachmentOffsets[i] : 0));
    ShowInBook(false);
    // Must follow the sorting order above, which the outline is placed relative to.
    CreateOutline(WornPicture());
    // The authored offset is relative to the parent, so the item has to be attached to the doll
    // before this call.
    transform()->SetLocalPosition(_position);
    if (!IsClone)
        if (ObjectsManager* om = ObjectsManager::Instance()) om->ShowDollEquip(transform()->position());
    SetItemLayer(Configs::LAYER_MODEL);
    // Shows the attachments' outlines too; ShowInBook has switched the attachments themselves back
    // on if the book had hidden them.
    CheckAttachment(true, Configs::LAYER_MODEL);
    if (GameObject* lock = _iconLock.Get()) lock->SetActive(false);
    TrackOnce(world(), "Step_Wear_item");
}

void ItemWearable::OnEquipItem() {
    if (auto* colliderPtr = _collider.Get()) colliderPtr->SetEnabled(true);
    IsEquiped = true;
}

void ItemWearable::DropItem() {
    IsEquiped = false;
    // Stops the hand's scaling, which would otherwise pull the item away from its page size.
    Tweens::Kill(transform());
    if (GameObject* s = _silhouette.Get()) {
        Transform* st = s->transform();
        // The silhouette's parent is the page. Position, scale and rotation are then set again
        // from the slot, so nothing of the hand or doll remains.
        transform()->SetParent(st->parent(), false);
        transform()->SetLocalScale(_restScale);
        transform()->SetPosition(st->position());
        transform()->SetLocalRotation(st->localRotation());
    }
    UpdateSilhouette(false);
    ShowInBook(true);
    if (auto* colliderPtr = _collider.Get()) colliderPtr->SetEnabled(true);
    SetItemLayer(Configs::LAYER_2D);
    CheckAttachment(false, Configs::LAYER_2D);
    // Merely hidden here; CreateOutline destroys it when the item is next put on.
    if (GameObject* o = _outLine.Get()) o->SetActive(false);
}

// Makeup gets its drawing order and place like clothing, but no outline or book picture. The
// sparkle comes at once, or at the end of the fade when fading in.
void ItemWearable::SetupMakeup(const SlotData& slotData, bool isFadeIn) {
    if (auto* rendererPtr = _renderer.Get()) rendererPtr->SetSortingOrder(_indexOffset + slotData.BaseIndex());
    transform()->SetLocalPosition(_position);
    transform()->SetLocalScale({1, 1, 1});
    if (isFadeIn) DoFade(true);
    else if (ObjectsManager* om = ObjectsManager::Instance()) om->ShowDollSparklingBoxSmall(transform()->position());
}

void ItemWearable::DoFade(bool isFadeIn) {
    SpriteRenderer* r = _renderer.Get();
    if (!r) return;
    Ref<ItemWearable> self = this;
    // Looks the renderer up again on each step of the fade, since the item can be destroyed before
    // the tween ends.
    auto rendererOf = [self]() -> SpriteRenderer* {
        ItemWearable* me = self.Get();
        return me ? me->_renderer.Get() : nullptr;
    };
    auto get = [rendererOf]() {
        SpriteRenderer* own = rendererOf();
        return own ? own->color() : Color{};
    };
    auto set = [rendererOf](Color c) {
        if (SpriteRenderer* own = rendererOf()) own->SetColor(c);
    };
    if (isFadeIn) {
        Color c = r->color();
        // Starts fully transparent whatever alpha the piece had, so the fade runs its full range.
        c.a = 0;
        r->SetColor(c);
        Tweens::Fade(r, get, set, 1.0f, 2.0f).OnComplete([self] {
            auto* me = self.Get();
            if (!me) return;
            if (ObjectsManager* om = ObjectsManager::Instance())
                om->ShowDollSparklingBoxSmall(me->transform()->position());
        });
    } else {
        Tweens::Fade(r, get, set, 0.0f, 2.0f).OnComplete([self] {
            // Fading out ends with the object's destruction, so callers must not rely on the piece
            // afterwards.
            if (ItemWearable* me = self.Get()) me->world().Destroy(me->gameObject());
        });
    }
}

void ItemWearable::PreviewItem() {
    Log::Info("Preview Item " + gameObject()->name());
    // Without a preview model in the scene the request has no effect beyond the log line.
    if (PreviewModel* p = PreviewModel::Instance()) p->ShowPreview(this);
}

// Prepares a bare picture object as an item of the given set, as ItemSets does for children that
// lack this component. An existing collider is kept.
void ItemWearable::InitComponent(ItemSets* set) {
    _itemSet = set;
    if (!GetComponent<BoxCollider>()) {
        auto* box = gameObject()->AddComponent<BoxCollider>();
        if (auto* r = GetComponent<SpriteRenderer>(); r && r->sprite()) {
            Vec2 size = r->sprite()->Size();
            // Fits the box to the picture, 0.2 deep; with no sprite the new collider keeps its
            // default size.
            box->SetSize({size.x, size.y, 0.2f});
        }
    }
    _collider = GetComponent<BoxCollider>();
    gameObject()->SetLayer(Configs::LAYER_2D);
    if (auto* r = GetComponent<SpriteRenderer>()) r->SetSortingLayerName("Model");
}

void ItemWearable::RegisterType() {
    if (TypeRegistry::Get().Find("ItemWearable")) return;
    // Scenes and templates refer to these names as text, so the spelling, "_attatchment" included,
    // has to match the data.
    TypeBuilder<ItemWearable>("ItemWearable")
        .Field("_itemSet", &ItemWearable::_itemSet)
        .Field("_slotID", &ItemWearable::_slotID)
        .Field("_indexOffset", &ItemWearable::_indexOffset)
        .Field("_slotConflict", &ItemWearable::_slotConflict)
        .Field("_attatchment", &ItemWearable::_attatchment)
        .Field("_isDefault", &ItemWearable::_isDefault)
        .Field("_position", &ItemWearable::_position)
        .Field("_costInCoin", &ItemWearable::_costInCoin)
        .Field("_isRequireAds", &ItemWearable::_isRequireAds)
        .Field("_hitMask", &ItemWearable::_hitMask)
        .Field("_bookSprite", &ItemWearable::_bookSprite)
        .Field("_iconLock", &ItemWearable::_iconLock)
        .Field("_collider", &ItemWearable::_collider)
        .Field("_renderer", &ItemWearable::_renderer)
        .Field("_silhouette", &ItemWearable::_silhouette)
        .Field("_outLine", &ItemWearable::_outLine);
}

}  // namespace pd::game
