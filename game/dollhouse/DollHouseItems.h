#pragma once
// The doll house's authored content: furniture kinds (catalogs) and their variants, and the
// scene pieces that show them: a room (RoomController) with its furniture spots
// (ItemDollHouse).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"

namespace pd {
class Canvas;
class SpriteRenderer;
class Sprite;
class Text;
class World;
}  // namespace pd

namespace pd::game {

// One furniture kind. `name` is the asset's own name: lower-cased through FormatPath it
// names the folder of its variants, and "Unlock_" + name keys its unlock record.
struct CatalogSO {
    std::string name;
    int _catalogID = 0;
    std::string _catalogName;
    Configs::TYPE_ITEM_DOLL_HOUSE _slotID = Configs::TYPE_ITEM_DOLL_HOUSE::WALL;
    std::shared_ptr<Sprite> _preview;  // the tab icon

    // "ItemDollHouseData/" + FormatPath(lower-case name).
    std::string VariantsPath() const;
    static void RegisterType();
};

// One furniture variant.
struct ItemDollHouseSO {
    std::shared_ptr<CatalogSO> _catalogSO;
    std::shared_ptr<Sprite> _preview;  // shown in the panel and on the spot
    int _indexRoom = 0;
    Configs::TYPE_LOCK _typeLock = Configs::TYPE_LOCK::NONE;
    int _requireCoin = 0;
    int _itemID = 0;

    // The catalog's name, or "" without one.
    const std::string& CatalogName() const;
    static void RegisterType();
};

// The variants of one catalog, in load order: the file under "ItemDollHouseData/".
struct ItemDollHouseList {
    std::vector<ItemDollHouseSO> items;
    static void RegisterType();
};

using ItemDollHouseRef = std::shared_ptr<const ItemDollHouseSO>;

// Loads a catalog's variants and keeps those of one room, in load order.
std::vector<ItemDollHouseRef> LoadVariants(const World& world, const CatalogSO& catalog, int indexRoom);

class RoomController;

// One furniture spot in a room.
class ItemDollHouse : public Component {
    PD_COMPONENT(ItemDollHouse)
public:
    ItemDollHouse() = default;

    // Shows variant indexSprite of this spot's list; false (nothing changes) out of range.
    bool SetData(int indexSprite);
    // Shows the authored default (what the spot shows before any choice).
    void ShowDefault() { SetData(_defaultIndex < 0 ? 0 : _defaultIndex); }
    // Shows that variant with the doll-house sparkle.
    void UpdateItem(const ItemDollHouseRef& itemSO);
    void SetActiveAnim(bool isActive);
    // A tap released on the spot (ignored while locked, under a pop-up or over the interface).
    void OnTap();

    int id() const { return _id; }
    int indexRoom() const { return _indexRooom; }
    const std::shared_ptr<CatalogSO>& catalog() const { return _catalog; }
    const ItemDollHouseRef& itemData() const { return _itemData; }
    // The variants this spot can show (loaded on first use); an index is a record's IdSprite.
    const std::vector<ItemDollHouseRef>& variants();
    // The position of the shown variant in variants(), or -1.
    int IndexOfShown();
    bool isLock = true;

    static void RegisterType();

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(const ItemDollHouseRef& item);
    int _id = 0;
    std::shared_ptr<CatalogSO> _catalog;
    int _indexRooom = 0;
    Ref<SpriteRenderer> _spriteRenderer;
    std::shared_ptr<Sprite> _itemLock;
    int _defaultIndex = 0;  // what the spot shows before any choice
    std::vector<ItemDollHouseRef> _listItemDollHouseSO;
    bool _loaded = false;
    ItemDollHouseRef _itemData;
    bool _animOn = false;
    float _animTime = 0;
    Vec3 _restScale{1, 1, 1};
};

// One room of the house.
class RoomController : public Component {
    PD_COMPONENT(RoomController)
public:
    RoomController() = default;

    void OnCLickRoom();
    void LockItemInRoom(bool isLock);
    void SetSpriteDoll(std::shared_ptr<Sprite> sprite);
    void ActiveIcLock(bool isActive);
    void ActiveAnimUnLock();

    int indexRoom() const { return _indexRoom; }
    int openLevel() const { return _openLevel; }
    const std::vector<std::shared_ptr<CatalogSO>>& catalogs() const { return _listCatalogInRoom; }
    // The room's spots; a spot's position here is its Id in the saved records.
    std::vector<ItemDollHouse*> spots() const;
    ItemDollHouse* spot(int index) const;
    SpriteRenderer* spriteDoll() const;
    GameObject* icLock() const { return _icLock.Get(); }
    // Whether the lock shows (false once the room has opened).
    bool IsLockShown() const;

    Ref<ItemDollHouse> ItemSelected;
    bool IsHasDoll = false;

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    // "Level 4" on the lock, in the chosen language.
    void ChangeLanguage();
    int _indexRoom = 0;
    int _openLevel = 1;
    std::vector<std::shared_ptr<CatalogSO>> _listCatalogInRoom;
    std::vector<Ref<ItemDollHouse>> _listItem;
    Ref<SpriteRenderer> _spriteDoll;
    Ref<GameObject> _icLock, _mask;
    Ref<Text> _text;
    Ref<Canvas> _canvas;  // the lock's label, drawn by the house camera
    bool _unlocking = false;
};

}  // namespace pd::game

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<game::CatalogSO> { static constexpr const char* kKind = "CatalogSO"; };
template <> struct ResourceTraits<game::ItemDollHouseList> {
    static constexpr const char* kKind = "ItemDollHouseList";
};
}  // namespace pd
