/*
 * Runs the furnishable spots of the doll house and the rooms that own them. A spot loads its
 * catalog's variants on first need, shows one of them, and animates around the scale it had on
 * waking. A tap on an open room selects it in the controller, unlocks its spots, moves the camera
 * and fills the furnishing panel; a tap on a spot then highlights it and opens its catalog's tab.
 * Rooms also show their lock, level text and doll photograph. The controller is the shared meeting
 * point: it holds the selected room and the flag that lets rooms take taps.
 */
#include "game/dollhouse/DollHouseItems.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"

namespace pd::game {

namespace {
constexpr int kLevelTextId = 48;           // "Level"
constexpr Vec2 kPhotoOpening{2.1f, 2.7f};  // the picture frame's opening, world units
}  // namespace

// ---------------------------------------------------------------- catalogs and variants

std::string CatalogSO::VariantsPath() const {
    std::string lower = name;
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "ItemDollHouseData/" + Utils::FormatPath(lower);
}

void CatalogSO::RegisterType() {
    TypeBuilder<CatalogSO>("CatalogSO")
        .Field("name", &CatalogSO::name)
        .Field("_catalogID", &CatalogSO::_catalogID)
        .Field("_catalogName", &CatalogSO::_catalogName)
        .Field("_slotID", &CatalogSO::_slotID)
        .Field("_preview", &CatalogSO::_preview);
}

const std::string& ItemDollHouseSO::CatalogName() const {
    // Static, so the returned reference stays valid when the variant has no catalog.
    static const std::string none;
    return _catalogSO ? _catalogSO->name : none;
}

void ItemDollHouseSO::RegisterType() {
    TypeBuilder<ItemDollHouseSO>("ItemDollHouseSO")
        .Field("_catalogSO", &ItemDollHouseSO::_catalogSO)
        .Field("_preview", &ItemDollHouseSO::_preview)
        .Field("_indexRoom", &ItemDollHouseSO::_indexRoom)
        .Field("_typeLock", &ItemDollHouseSO::_typeLock)
        .Field("_requireCoin", &ItemDollHouseSO::_requireCoin)
        .Field("_itemID", &ItemDollHouseSO::_itemID);
}

void ItemDollHouseList::RegisterType() {
    TypeBuilder<ItemDollHouseList>("ItemDollHouseList").Field("items", &ItemDollHouseList::items);
}

// Keeps only the variants authored for this room, in list order. A variant's index counts the
// matches alone: with items for rooms 0, 1, 0, the third item is index 1 for room 0. Saved choices
// use that index, so reordering the authored list changes what an old save shows. A failed load
// logs a warning and gives an empty list.
std::vector<ItemDollHouseRef> LoadVariants(const World& world, const CatalogSO& catalog, int indexRoom) {
    std::vector<ItemDollHouseRef> out;
    std::string err;
    auto list = Resources::Load<ItemDollHouseList>(world, catalog.VariantsPath(), &err);
    if (!list) {
        Log::Warning("doll house: no variants for " + catalog.name + ": " + err);
        return out;
    }
    // Views into the shared list: it stays loaded while a variant is shown.
    for (const ItemDollHouseSO& item : list->items)
        if (item._indexRoom == indexRoom) out.push_back(ItemDollHouseRef(list, &item));
    return out;
}

// ---------------------------------------------------------------- a spot

void ItemDollHouse::Awake() {
    // Every animation here multiplies this scale instead of the current one, so repeated pops and
    // breathing never drift the spot's size.
    _restScale = transform()->localScale();
    if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
}

const std::vector<ItemDollHouseRef>& ItemDollHouse::variants() {
    if (!_loaded) {
        // Set before the load, so a spot without a catalog or with a failed load is not tried
        // again, and the warning not repeated, on each call.
        _loaded = true;
        if (_catalog) _listItemDollHouseSO = LoadVariants(world(), *_catalog, _indexRooom);
    }
    return _listItemDollHouseSO;
}

int ItemDollHouse::IndexOfShown() {
    const auto& list = variants();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == _itemData) return static_cast<int>(i);
    // Also the answer when the spot shows nothing, so check for -1 before using the result as an
    // index.
    return -1;
}

void ItemDollHouse::Show(const ItemDollHouseRef& item) {
    _itemData = item;
    // A null item clears the picture but leaves the catalog, so the spot can still find its tab
    // when tapped.
    if (item && item->_catalogSO) _catalog = item->_catalogSO;
    if (SpriteRenderer* sr = _spriteRenderer.Get()) sr->SetSprite(item ? item->_preview : nullptr);
}

bool ItemDollHouse::SetData(int indexSprite) {
    const auto& list = variants();
    // A saved index may no longer fit the list; then what the spot shows is left untouched.
    if (indexSprite < 0 || static_cast<size_t>(indexSprite) >= list.size()) return false;
    Show(list[static_cast<size_t>(indexSprite)]);
    return true;
}

void ItemDollHouse::UpdateItem(const ItemDollHouseRef& itemSO) {
    Show(itemSO);
    // A small pop so the change reads, with the house sparkle over it.
    if (_animOn) return;
    // Skipped above while the highlight runs, because Update writes the scale each frame and would
    // fight this tween. The pop starts at 88% of the resting scale and eases back past it.
    transform()->SetLocalScale(_restScale * 0.88f);
    Tweens::Scale(transform(), _restScale, 0.35f).SetEase(Ease::OutBack);
    if (ObjectsManager* om = ObjectsManager::Instance()) {
        if (GameObject* fx = om->ShowEffDollHouse(transform()->position() + Vec3{0, 0, -1}))
            Utils::SetLayer(fx, gameObject()->layer());
    }
}

void ItemDollHouse::SetActiveAnim(bool isActive) {
    _animOn = isActive;
    _animTime = 0;
    // A pop may still be running; left alive, it would pull against the highlight. Resetting the
    // scale also undoes whatever point of the breath the spot stopped at.
    Tweens::Kill(transform());
    transform()->SetLocalScale(_restScale);
}

void ItemDollHouse::Update() {
    if (!_animOn) return;
    // The highlight: a soft breathing scale, from its first frame on each start.
    _animTime += world().time().deltaTime;
    // The wallpaper fills its room: it only breathes a little.
    const bool wall = _catalog && _catalog->_slotID == Configs::TYPE_ITEM_DOLL_HOUSE::WALL;
    // One breath lasts 0.9 s. At 0.225 s the sine peaks and the scale is 1.045 times rest, or 1.01
    // for a wall; at time 0 it is exactly rest, so the highlight starts without a jump.
    float s = 1.0f + (wall ? 0.01f : 0.045f) * std::sin(_animTime * 6.2831853f / 0.9f);
    transform()->SetLocalScale(_restScale * s);
}

void ItemDollHouse::OnTap() {
    // Spots answer only after their room has been opened, which clears this flag through
    // LockItemInRoom.
    if (isLock) return;
    UiHooks* ui = world().services().Find<UiHooks>();
    if (ui && ui->IsPopupShowing()) return;
    DollHouseController* house = DollHouseController::Instance();
    if (!house) return;
    house->CheckSetAnimItem(this, _indexRooom);
    if (UIManager* u = UIManager::Instance()) u->SetCameraForPopup();
    DollHouseScene* panel = house->Panel();
    if (!panel || !_catalog) return;
    if (TabItem* tab = panel->TabFor(_catalog->name)) {
        // Assigned before the tab's click runs, so whatever that click reaches already finds this
        // spot's room selected. A catalog without a tab leaves the selection alone.
        house->RoomSelected = house->Room(_indexRooom);
        tab->OnClickTab();
    }
}

void ItemDollHouse::RegisterType() {
    TypeBuilder<ItemDollHouse>("ItemDollHouse")
        .Field("_id", &ItemDollHouse::_id)
        .Field("_catalog", &ItemDollHouse::_catalog)
        .Field("_indexRooom", &ItemDollHouse::_indexRooom)
        .Field("_spriteRenderer", &ItemDollHouse::_spriteRenderer)
        .Field("_itemLock", &ItemDollHouse::_itemLock)
        .Field("_defaultIndex", &ItemDollHouse::_defaultIndex);
}

// ---------------------------------------------------------------- a room

void RoomController::Awake() {
    // Covers later language changes only; Start writes the first text.
    LanguageEvent::OnChange(this, [this] { ChangeLanguage(); });
}

void RoomController::Start() {
    // Until a saved choice says otherwise, each spot shows its authored default.
    for (ItemDollHouse* s : spots())
        if (!s->itemData()) s->ShowDefault();
    if (Canvas* c = _canvas.Get())
        if (DollHouseController* house = DollHouseController::Instance()) c->SetWorldCamera(house->HouseCamera());
    ChangeLanguage();
}

void RoomController::ChangeLanguage() {
    Text* t = _text.Get();
    if (!t) return;
    Localization* loc = Localization::Instance();
    std::string word = loc ? loc->GetStr(kLevelTextId) : "Level";
    t->SetText(word + " " + std::to_string(_openLevel));
    if (loc)
        if (auto font = loc->GetFont(true)) t->SetFont(font);
}

// Empty references are skipped, so a position in this result need not be the spot's index. Use
// spot() for a saved index.
std::vector<ItemDollHouse*> RoomController::spots() const {
    std::vector<ItemDollHouse*> out;
    for (const auto& r : _listItem)
        if (ItemDollHouse* s = r.Get()) out.push_back(s);
    return out;
}

// Null both outside the list and for an empty reference inside it, so callers need a single check.
ItemDollHouse* RoomController::spot(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _listItem.size()) return nullptr;
    return _listItem[static_cast<size_t>(index)].Get();
}

SpriteRenderer* RoomController::spriteDoll() const {
    return _spriteDoll.Get();
}

// While the unlock animation plays the lock is still on screen but no longer counts, so the room
// can already be opened.
bool RoomController::IsLockShown() const {
    GameObject* lock = _icLock.Get();
    return lock && lock->activeSelf() && !_unlocking;
}

void RoomController::OnCLickRoom() {
    DollHouseController* house = DollHouseController::Instance();
    // Opening a room clears this flag further down, so more taps on rooms do nothing until it is
    // set again.
    if (!house || !house->isClickRoom) return;
    if (IsLockShown()) {
        // Not open yet: the lock nods; its level says when.
        if (GameObject* lock = _icLock.Get()) {
            // Stopping the earlier nod lets quick repeated taps restart from 1.15 without two
            // tweens driving one scale.
            Tweens::Kill(lock->transform());
            lock->transform()->SetLocalScale({1.15f, 1.15f, 1});
            Tweens::Scale(lock->transform(), {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
        }
        return;
    }
    const std::string key = "Dollhouse_room_" + std::to_string(_indexRoom);
    // The event is logged for the first opening of each room only. The key is stored even when no
    // ads service is found, so that opening is not logged later.
    if (!UserData::CheckUniqueKey(key)) {
        if (auto* ads = world().services().Find<AdsHooks>()) ads->LogEvent(key);
        UserData::SetUniqueKey(key);
    }
    house->ActiveTut(false);
    DollHouseScene* panel = house->Panel();
    if (panel) {
        panel->ClearSelectedTab();
        panel->StopHint();
    }
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ActiveButtonClickDollHouse(false);
    // The selection is set before the panel is filled below, so code run by InitData sees the new
    // room and not the previous one.
    house->RoomSelected = this;
    house->IndexRoomSelected = _indexRoom;
    LockItemInRoom(false);
    house->isClickRoom = false;
    // A room without an authored framing still opens; the camera just stays where it is.
    if (const DataMoveCamera* move = house->MoveCameraFor(_indexRoom))
        house->MoveCamera(move->PosMoveCamera, move->FOV);
    if (panel) panel->InitData(_listCatalogInRoom);
    if (ui) {
        if (GameObject* back = ui->btnBack()) back->SetActive(false);
        ui->SetCameraForPopup();
    }
}

void RoomController::LockItemInRoom(bool isLock) {
    for (ItemDollHouse* s : spots()) s->isLock = isLock;
}

void RoomController::SetSpriteDoll(std::shared_ptr<Sprite> sprite) {
    if (SpriteRenderer* sr = _spriteDoll.Get()) {
        // Whatever its size, the photograph fills the frame's opening.
        if (sprite) {
            Vec2 size = sprite->Size();
            if (size.x > 0 && size.y > 0) {
                // The smaller ratio wins, which keeps the proportions and holds both sides within
                // the opening. A 4.2 by 2.7 photograph gives min(0.5, 1), so it is drawn at half
                // size. A zero-sized sprite is skipped to avoid dividing by zero.
                float k = std::min(kPhotoOpening.x / size.x, kPhotoOpening.y / size.y);
                sr->transform()->SetLocalScale({k, k, 1});
            }
        }
        sr->SetSprite(std::move(sprite));
        // The frame shows with a photograph in it, and only then.
        GameObject* frame = sr->transform()->parent() ? sr->transform()->parent()->gameObject() : nullptr;
        // Read back from the renderer because the parameter has just been moved from and can no
        // longer be tested.
        bool shown = sr->sprite() != nullptr;
        // When the photograph hangs directly under the room, its parent is the room itself, and
        // switching that off would hide everything; only the picture's own object is toggled then.
        if (frame && frame != gameObject()) frame->SetActive(shown);
        else sr->gameObject()->SetActive(shown);
    }
}

void RoomController::ActiveIcLock(bool isActive) {
    if (GameObject* g = _icLock.Get()) g->SetActive(isActive);
    if (GameObject* g = _mask.Get()) g->SetActive(isActive);
    if (Text* t = _text.Get()) t->gameObject()->SetActive(isActive);
}

void RoomController::ActiveAnimUnLock() {
    GameObject* lock = _icLock.Get();
    // The _unlocking check keeps a second call from restarting the animation and queuing another
    // cleanup.
    if (!lock || !lock->activeSelf() || _unlocking) return;
    // The lock pops up and shrinks away; 2 s later the whole lock decoration is gone.
    _unlocking = true;
    Transform* t = lock->transform();
    Tweens::Kill(t);
    Tweens::Scale(t, {1.3f, 1.3f, 1}, 0.4f).SetEase(Ease::OutBack);
    // The pop ends at 0.4 s, and the shrink runs from 1.4 to 1.9 s, just before the cleanup at 2
    // s. Changing one of these times means checking the others.
    Tweens::Scale(t, {0.01f, 0.01f, 1}, 0.5f).SetDelay(1.4f).SetEase(Ease::InBack);
    // A weak handle instead of this: the room may be destroyed during the two seconds, and the
    // callback then finds null and stops.
    Ref<RoomController> self(this);
    Tweens::DelayedCall(world(), 2.0f, [self] {
        RoomController* r = self.Get();
        if (!r) return;
        r->_unlocking = false;
        r->ActiveIcLock(false);
        // The shrink left the lock at 0.01; restoring it while hidden makes it full size if it is
        // ever shown again.
        if (GameObject* g = r->_icLock.Get()) g->transform()->SetLocalScale({1, 1, 1});
    });
}

void RoomController::RegisterType() {
    TypeBuilder<RoomController>("RoomController")
        .Field("_indexRoom", &RoomController::_indexRoom)
        .Field("_openLevel", &RoomController::_openLevel)
        .Field("_listCatalogInRoom", &RoomController::_listCatalogInRoom)
        .Field("_listItem", &RoomController::_listItem)
        .Field("_spriteDoll", &RoomController::_spriteDoll)
        .Field("_icLock", &RoomController::_icLock)
        .Field("_mask", &RoomController::_mask)
        .Field("_text", &RoomController::_text)
        .Field("_canvas", &RoomController::_canvas);
}

}  // namespace pd::game
