#pragma once
// Everything a doll can wear: a picture with a touch collider that rests on a page of the
// fashion book, is carried by the hand onto the doll and goes back to its place when taken
// off. May be locked behind coins or a rewarded ad; the unlock is stored under its name.
#include <memory>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/dressup/ItemSets.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"

namespace pd {
class BoxCollider;
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace pd

namespace pd::game {

class ItemSets;
struct SlotData;

class ItemWearable : public Component {
    PD_COMPONENT(ItemWearable)
public:
    using SLOT_ID = Configs::SLOT_ID;

    void CheckUnlock();
    void CheckUnlockCondition();
    // Stores the unlock, then shows it, on every copy of the item in the scenes; false (the
    // item stays locked) when it was not stored.
    bool UnlockItem();
    // Shows the item as owned: no lock, and its page drawn again without it.
    void ShowUnlocked();
    void SetupEquiped(const SlotData& slotData);
    void OnEquipItem();
    void SetupMakeup(const SlotData& slotData, bool isFadeIn);
    void DoFade(bool isFadeIn);
    void OnPickUpItem();
    // Starts drawing the outline pictures it wears on the doll, a share a frame.
    void PrepareOutlines();
    void DropItem();
    void UpdateSilhouette(bool isEnable);
    void CreateSilhouette();
    void CreateOutline(std::shared_ptr<Sprite> sprite);
    void CheckAttachment(bool isEnableOutline, int layer);
    bool CheckIfConflict(SLOT_ID slotId) const;
    std::string GetSetsName() const;
    // The set name rule on its own: up to the first space, else without the last character.
    static std::string SetsNameOf(const std::string& setObjectName);
    void PreviewItem();
    void InitComponent(ItemSets* set);

    SLOT_ID SlotID() const { return _slotID; }
    const std::vector<SLOT_ID>& SlotConflict() const { return _slotConflict; }
    Vec3 LocalPos() const { return _position; }
    Vec3 OriginPos() const;
    std::shared_ptr<Sprite> Preview() const;
    // The picture it wears on the doll (the book may show another).
    std::shared_ptr<Sprite> WornPicture() const;
    // In the book an item may show its own picture: a pair of small pieces worn far apart
    // (gloves, wristbands) is drawn together and larger there, so it reads.
    void ShowInBook(bool inBook);
    bool ShowsBookPicture() const;
    ItemSets* itemSet() const { return _itemSet.Get(); }
    SpriteRenderer* renderer() const { return _renderer.Get(); }
    BoxCollider* collider() const { return _collider.Get(); }
    GameObject* iconLock() const { return _iconLock.Get(); }
    GameObject* silhouette() const { return _silhouette.Get(); }
    GameObject* outline() const { return _outLine.Get(); }
    int costInCoin() const { return _costInCoin; }
    bool isRequireAds() const { return _isRequireAds; }

    // Whether the drawn picture covers the world point (within `radius` world units): the
    // box collider is the picture's rectangle, the mask says which parts of it are drawn.
    bool CoversPoint(Vec3 worldPoint, float radius) const;

    bool IsLock = false;
    bool IsEquiped = false;
    bool IsClone = false;

    static void RegisterType();

    // ---- authored
    Ref<ItemSets> _itemSet;
    SLOT_ID _slotID = SLOT_ID::HEAD;
    int _indexOffset = 0;
    std::vector<SLOT_ID> _slotConflict;
    std::vector<Ref<SpriteRenderer>> _attatchment;
    bool _isDefault = false;
    Vec3 _position;
    int _costInCoin = 0;
    bool _isRequireAds = false;
    // Coarse picture mask, top row first: '1' where the picture is drawn. Empty: the whole box.
    std::vector<std::string> _hitMask;
    // Optional: the picture shown while it rests in the book, grown up to twice to the worn
    // picture's width; it holds the attachments' parts too.
    std::shared_ptr<Sprite> _bookSprite;

    // ---- made at run time
    Ref<GameObject> _iconLock;
    Ref<BoxCollider> _collider;
    Ref<SpriteRenderer> _renderer;
    Ref<GameObject> _silhouette;
    Ref<GameObject> _outLine;

protected:
    void Awake() override;
    // A copy on the doll starts from its shelf item's state (then marks itself a clone).
    void CopyUnregistered(const Component& original) override {
        const auto& o = static_cast<const ItemWearable&>(original);
        IsLock = o.IsLock;
        IsEquiped = o.IsEquiped;
        IsClone = o.IsClone;
        _attachmentOffsets = o._attachmentOffsets;
        _restScale = o._restScale;
        _wornSprite = o._wornSprite;
        _bookShown = o._bookShown;
        _wornColliderSize = o._wornColliderSize;
    }
    void Start() override;
    void OnDisable() override;

private:
    void SetItemLayer(int layer);
    // Attachment draw orders relative to the item's own, noted from the authored template.
    std::vector<int> _attachmentOffsets;
    // The scale it rests at on its page (the book may show items smaller than worn).
    Vec3 _restScale{1, 1, 1};
    std::shared_ptr<Sprite> _wornSprite;
    std::shared_ptr<Sprite> _bookShown;  // _bookSprite at the size the book shows it
    Vec3 _wornColliderSize{};
    static constexpr float kBookPictureGrowth = 2.0f;
};

}  // namespace pd::game
