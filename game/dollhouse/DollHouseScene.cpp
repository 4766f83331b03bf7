/*
 * Drives the furnishing panel and the variant previews in its strip. InitData slides the panel up,
 * fills the tabs from a room's catalogs and clicks the first; OnSelectCatalog then loads the
 * chosen catalog's variants for the selected room into a pool of reused previews. Tapping an
 * unlocked preview selects it, which makes DollHouseController show the variant, and then saves
 * its index; a locked one goes through CheckUnlock first. OnClickDone reverses the opening and
 * clears the selected tab, ready for the next room.
 */
#include "game/dollhouse/DollHouseScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dressup/DressupServices.h"
#include "game/ui/UIManager.h"

namespace pd::game {

namespace {

// Accepts an empty or expired reference, so callers need no check for icons that were never
// assigned.
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- a variant in the strip

void ItemPreview::Awake() {
    // A second connection would make one tap run OnClickItem twice.
    if (_bound) return;
    _bound = true;
    if (Button* b = GetComponent<Button>()) {
        Ref<ItemPreview> self(this);
        b->onClick().Connect([self] {
            if (ItemPreview* p = self.Get()) p->OnClickItem();
        });
    }
}

// Looked up on each call, and null when the preview sits under no panel, so callers check the
// result.
DollHouseScene* ItemPreview::Owner() const {
    return gameObject()->GetComponentInParent<DollHouseScene>();
}

// `id` is the variant's position in the room's filtered list, not its _itemID. The selected mark
// is left alone, so a reused preview needs a SelectPreview call afterwards, as
// UpdatePreviewContent does.
void ItemPreview::SetData(const ItemDollHouseRef& itemSO, int id) {
    _itemSO = itemSO;
    _idSprite = id;
    if (Image* img = _imgPreview.Get()) img->SetSprite(itemSO ? itemSO->_preview : nullptr);
    SetState();
}

// Both badges are cleared first because a reused preview may still show those of its previous
// variant. A free variant, a missing one or one with an unlock record ends here unlocked. A COIN
// variant without a record shows its price; any other lock type shows the ad badge.
void ItemPreview::SetState() {
    Show(_icAds, false);
    Show(_icCoin, false);
    _isLock = false;
    if (!_itemSO || _itemSO->_typeLock == Configs::TYPE_LOCK::NONE) return;
    UserData* ud = UserData::Instance();
    // Without UserData no record can be read, so a variant that is not free stays locked.
    if (ud && ud->CheckUnlockData(_itemSO->CatalogName(), _itemSO->_itemID)) return;
    _isLock = true;
    if (_itemSO->_typeLock == Configs::TYPE_LOCK::COIN) {
        Show(_icCoin, true);
        if (Text* t = _price.Get()) t->SetText(Utils::FormatNumber(_itemSO->_requireCoin));
    } else {
        Show(_icAds, true);
    }
}

// Changes only this preview's own look and flag; DollHouseScene::SelectPreview keeps the strip to
// one selection and updates the room.
void ItemPreview::SelectPreview(bool isSelected) {
    if (isSelected) ResetItem();
    Show(_icSelected, isSelected);
    _isSelected = isSelected;
}

// Does nothing while _isLock is set, so the unlocking paths must clear that flag before selecting
// the preview, or its badge would stay on.
void ItemPreview::ResetItem() {
    if (_isLock) return;
    Show(_icAds, false);
    Show(_icCoin, false);
}

void ItemPreview::OnClickItem() {
    SFXManager::Play(Configs::SOUND_INDEX::BUTTON);
    if (_isLock) {
        CheckUnlock();
        return;
    }
    // The variant is already chosen, so it is neither shown again nor saved again.
    if (_isSelected) return;
    if (DollHouseScene* s = Owner()) s->SelectPreview(this);
    SaveDataItem();
}

// Chooses the route by lock type and balance: a rewarded ad, the unlock view when coins are short,
// or a direct purchase. The first two finish later through Unlock; the purchase finishes here.
void ItemPreview::CheckUnlock() {
    if (!_itemSO) return;
    UserData* ud = UserData::Instance();
    if (!ud) return;
    if (!ud->CheckUnlockData(_itemSO->CatalogName(), _itemSO->_itemID)) {
        // The callback may run long after the tap, when the strip has changed, so it holds a Ref
        // and does nothing if the preview is gone.
        Ref<ItemPreview> self(this);
        auto unlock = [self] {
            if (ItemPreview* p = self.Get()) p->Unlock();
        };
        if (_itemSO->_typeLock == Configs::TYPE_LOCK::ADS) {
            if (AdsHooks* ads = world().services().Find<AdsHooks>())
                ads->ShowRewarded([unlock](bool ok) {
                    // An ad that does not report success leaves the variant locked.
                    if (ok) unlock();
                });
            return;
        }
        const int price = _itemSO->_requireCoin;
        // With 300 coins and a price of 500 nothing is charged here; the view receives the
        // callback, and Unlock stores the record without touching the coins.
        if (UserData::Coin() < price) {
            if (UiHooks* ui = world().services().Find<UiHooks>()) ui->ShowUnlockView(_itemSO->_preview, unlock);
            return;
        }
        TrackOnce(world(), "DollHouse_buy_" + std::to_string(_itemSO->_indexRoom));
        // The coins and the unlock record are one write: both land or neither does.
        const std::string catalog = _itemSO->CatalogName();
        const int id = _itemSO->_itemID;
        bool bought = UserData::Transact([&] {
            // The balance is read again inside the transaction so the subtraction uses the current
            // value: 500 coins at a price of 300 become 200. A short balance or a refused SetCoin
            // ends the purchase before the record is written.
            const int coins = UserData::Coin();
            if (coins < price || !UserData::SetCoin(coins - price)) return false;
            ud->CheckUnlockData(catalog, id);
            ud->SaveUnlockData(catalog, id);
            return true;
        });
        if (!bought) {
            if (UiHooks* ui = world().services().Find<UiHooks>()) ui->ShowSaveFailedNotice();
            return;
        }
        // Cleared before selecting, so that ResetItem can remove the coin badge.
        _isLock = false;
        if (DollHouseScene* s = Owner()) s->SelectPreview(this);
        if (UiHooks* ui = world().services().Find<UiHooks>()) ui->UpdateCoin();
        SaveDataItem();
        return;
    }
    // Reached when the record already exists, so nothing is charged.
    _isLock = false;
    if (!_isSelected)
        if (DollHouseScene* s = Owner()) s->SelectPreview(this);
}

// The common end of the ad and unlock-view routes. If the record cannot be stored, the preview
// stays locked and a notice is shown instead.
void ItemPreview::Unlock() {
    if (!_itemSO) return;
    UserData* ud = UserData::Instance();
    if (!ud) return;
    // Nothing shows as owned that the store does not hold.
    ud->CheckUnlockData(_itemSO->CatalogName(), _itemSO->_itemID);
    bool stored = UserData::Transact([&] {
        ud->SaveUnlockData(_itemSO->CatalogName(), _itemSO->_itemID);
        return true;
    });
    if (!stored) {
        if (UiHooks* ui = world().services().Find<UiHooks>()) ui->ShowSaveFailedNotice();
        return;
    }
    _isLock = false;
    if (DollHouseScene* s = Owner()) s->SelectPreview(this);
    SaveDataItem();
}

// Saves the position in the list, so the order LoadVariants gives must match the one the spot uses
// in variants().
void ItemPreview::SaveDataItem() {
    if (DollHouseController* house = DollHouseController::Instance()) house->SaveDataItem(_idSprite);
}

void ItemPreview::RegisterType() {
    TypeBuilder<ItemPreview>("ItemPreview")
        .Field("_imgPreview", &ItemPreview::_imgPreview)
        .Field("_icAds", &ItemPreview::_icAds)
        .Field("_icCoin", &ItemPreview::_icCoin)
        .Field("_icSelected", &ItemPreview::_icSelected)
        .Field("_price", &ItemPreview::_price);
}

// ---------------------------------------------------------------- the panel

void DollHouseScene::Awake() {
    world().services().Provide<DollHouseSceneHooks>(this);
    Bind();
}

// Withdraws the service and cancels the pending hint, so neither outlives the panel.
void DollHouseScene::OnDestroy() {
    world().services().Withdraw<DollHouseSceneHooks>(this);
    _hint.Kill();
}

// Called from Awake and InitData, so the buttons are wired whichever runs first, and only once.
void DollHouseScene::Bind() {
    if (_bound) return;
    _bound = true;
    Ref<DollHouseScene> self(this);
    if (Button* b = _btnDone.Get())
        b->onClick().Connect([self] {
            if (DollHouseScene* s = self.Get()) s->OnClickDone();
        });
    if (GameObject* g = _btnPutDoll.Get())
        if (Button* b = g->GetComponent<Button>())
            b->onClick().Connect([self] {
                if (DollHouseScene* s = self.Get()) s->OnClickPutDoll();
            });
    if (RectTransform* p = _panel.Get()) p->SetAnchoredPosition({0, kHiddenY});
    // The template is only a source for clones; AddPreviewContent activates each clone itself.
    if (ItemPreview* t = _templateItemPreview.Get()) t->gameObject()->SetActive(false);
}

GameObject* DollHouseScene::btnDone() const {
    Button* b = _btnDone.Get();
    return b ? b->gameObject() : nullptr;
}

std::vector<TabItem*> DollHouseScene::tabs() const {
    std::vector<TabItem*> out;
    for (const auto& r : _listTab)
        if (TabItem* t = r.Get()) out.push_back(t);
    return out;
}

// Hidden tabs are skipped because InitData leaves them with the catalog of an earlier room.
TabItem* DollHouseScene::TabFor(const std::string& catalog) const {
    for (TabItem* t : tabs())
        if (t->gameObject()->activeSelf() && t->catalog() == catalog) return t;
    return nullptr;
}

std::vector<ItemPreview*> DollHouseScene::previews() const {
    std::vector<ItemPreview*> out;
    for (const auto& r : _listPreview)
        if (ItemPreview* p = r.Get(); p && p->gameObject()->activeSelf()) out.push_back(p);
    return out;
}

// False while the panel is inactive, sliding or more than half a unit from rest, or when the sheet
// has no usable picture.
bool DollHouseScene::OpaqueSheetRect(Rect* out) const {
    RectTransform* p = _panel.Get();
    if (!p || !gameObject()->activeInHierarchy() || Tweens::IsTweening(p->transform()) ||
        std::fabs(p->anchoredPosition().y) > 0.5f)
        return false;
    Transform* t = p->transform()->Find("Sheet");
    RectTransform* sheet = t ? RectTransform::Of(t->gameObject()) : nullptr;
    UISystem* ui = UISystem::Of(world());
    Image* img = sheet ? sheet->gameObject()->GetComponent<Image>() : nullptr;
    const Sprite* pic = img ? img->sprite().get() : nullptr;
    Rect r;
    if (!pic || !ui || !ui->GetScreenRect(sheet, r) || pic->Rect().width <= 0 || pic->Rect().height <= 0) return false;
    // The picture is stretched over the sheet; it is clear above its rounded corners (the top
    // 50 of its pixels) and in a few pixels at each side: those and one more are left out.
    constexpr float kTop = 52, kSide = 5;
    // Converts picture pixels to screen pixels. A 500x400 picture shown at 1000x800 gives a scale
    // of 2, so 10 is cut from each side and 104 from the top, leaving 980x696.
    const float sx = r.width / pic->Rect().width, sy = r.height / pic->Rect().height;
    *out = {r.x + kSide * sx, r.y + kTop * sy, r.width - 2 * kSide * sx, r.height - kTop * sy};
    return out->width > 0 && out->height > 0;
}

void DollHouseScene::InitData(const std::vector<std::shared_ptr<CatalogSO>>& list) {
    Bind();
    SetActivePutDoll(true);
    if (RectTransform* p = _panel.Get()) {
        p->SetAnchoredPosition({0, kHiddenY});
        // Stops a closing slide that may still be running, which would otherwise compete with the
        // opening one.
        Tweens::Kill(p->transform());
        Tweens::LocalMoveY(p->transform(), 0, 1.0f).SetEase(Ease::OutSine);
    }
    _listCatalog = list;
    std::vector<TabItem*> all = tabs();
    for (size_t i = 0; i < all.size(); ++i) {
        // Tabs without a catalog are hidden: with five tabs and three catalogs, the last two go.
        bool used = i < list.size() && list[i];
        all[i]->gameObject()->SetActive(used);
        if (used) all[i]->InitTab(list[i]->name, list[i]->_preview);
    }
    if (!all.empty() && !list.empty()) all[0]->OnClickTab();
}

// Forgetting the tab matters because OnSelectCatalog ignores the one already selected, and the
// strip would not be rebuilt for another room.
void DollHouseScene::ClearSelectedTab() {
    if (TabItem* t = _selectedTab.Get()) t->SelectedTab(false);
    _selectedTab = nullptr;
}

void DollHouseScene::OnSelectCatalog(TabItem* tab) {
    if (!tab || tab == _selectedTab.Get()) return;
    if (TabItem* old = _selectedTab.Get()) old->SelectedTab(false);
    _selectedTab = tab;
    for (const auto& c : _listCatalog)
        if (c && c->name == tab->catalog()) {
            UpdatePreviewContent(c);
            break;
        }
    if (UIManager* ui = UIManager::Instance()) ui->SetCameraForPopup();
}

// Refills the strip for the selected room, or room 0 without a controller. The old selection is
// dropped first because its preview may be reused for another variant.
void DollHouseScene::UpdatePreviewContent(const std::shared_ptr<CatalogSO>& catalog) {
    if (ItemPreview* p = _selectedPreview.Get()) p->SelectPreview(false);
    _selectedPreview = nullptr;
    DollHouseController* house = DollHouseController::Instance();
    const int room = house ? house->IndexRoomSelected : 0;
    _listItemData = catalog ? LoadVariants(world(), *catalog, room) : std::vector<ItemDollHouseRef>{};
    Log::Info("!DataEditor: Update preview content " + std::to_string(_listItemData.size()));
    RoomController* rc = house ? house->RoomSelected.Get() : nullptr;
    ItemDollHouse* spot = rc ? rc->ItemSelected.Get() : nullptr;
    for (size_t j = 0; j < _listItemData.size(); ++j) {
        AddPreviewContent(_listItemData[j], static_cast<int>(j), false);
        ItemPreview* p = _listPreview[j].Get();
        if (!p) continue;
        // Compares pointers, not contents: a separate copy of the same variant would not count as
        // the one shown.
        bool current = spot && spot->itemData().get() == _listItemData[j].get();
        p->SelectPreview(current);
        // Set directly, since the panel's own SelectPreview would send the variant to the room
        // again.
        if (current) _selectedPreview = p;
    }
    // Spare previews are kept hidden for reuse: going from eight variants to five hides indexes 5
    // to 7.
    for (size_t j = _listItemData.size(); j < _listPreview.size(); ++j)
        if (ItemPreview* p = _listPreview[j].Get()) p->gameObject()->SetActive(false);
    if (ScrollRect* s = _scroll.Get()) {
        s->StopMovement();
        s->SetHorizontalNormalizedPosition(0);
    }
}

// Reuses the preview at `index` or clones the template. Indexes must come in rising order from 0,
// because a new clone is appended and each call sizes the strip for the items up to its own.
void DollHouseScene::AddPreviewContent(const ItemDollHouseRef& data, int index, bool isSelected) {
    ItemPreview* p =
        static_cast<size_t>(index) < _listPreview.size() ? _listPreview[static_cast<size_t>(index)].Get() : nullptr;
    if (!p) {
        ItemPreview* t = _templateItemPreview.Get();
        RectTransform* content = _previewContent.Get();
        if (!t || !content) return;
        GameObject* go = world().Instantiate(t->gameObject(), content->transform());
        p = go ? go->GetComponent<ItemPreview>() : nullptr;
        if (!p) return;
        go->SetName("Preview" + std::to_string(index));
        if (static_cast<size_t>(index) < _listPreview.size()) _listPreview[static_cast<size_t>(index)] = p;
        else _listPreview.push_back(p);
    }
    p->gameObject()->SetActive(true);
    p->transform()->SetLocalScale({1, 1, 1});
    // Laid out left to right; the strip scrolls when they do not fit.
    if (auto* rt = p->GetComponent<RectTransform>()) {
        // With a width of 200, the first two previews sit at 124 and 348, and the strip needs 472.
        const float w = rt->size().x, gap = 24.0f;
        rt->SetAnchoredPosition({gap + w / 2 + static_cast<float>(index) * (w + gap), 0});
        if (RectTransform* content = _previewContent.Get()) {
            const float needed = gap + static_cast<float>(index + 1) * (w + gap);
            Vec2 size = content->sizeDelta();
            RectTransform* view = _scroll ? _scroll.Get()->viewport() : nullptr;
            // The content is never narrower than the viewport, even with few variants.
            const float least = view ? view->size().x : needed;
            content->SetSizeDelta({std::max(needed, least), size.y});
        }
    }
    p->SetData(data, index);
    if (isSelected) p->SelectPreview(true);
}

// Passing null only clears the selection; otherwise the room is updated as well.
void DollHouseScene::SelectPreview(ItemPreview* preview) {
    if (ItemPreview* old = _selectedPreview.Get(); old && old != preview) old->SelectPreview(false);
    _selectedPreview = preview;
    if (!preview) return;
    preview->SelectPreview(true);
    if (DollHouseController* house = DollHouseController::Instance()) house->UpdateItem(preview->itemSO());
}

void DollHouseScene::OnClickDone() {
    SetActivePutDoll(false);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ActiveButtonClickDollHouse(true);
    if (RectTransform* p = _panel.Get()) {
        Tweens::Kill(p->transform());
        Tweens::LocalMoveY(p->transform(), kHiddenY, 1.0f).SetEase(Ease::InSine);
    }
    DollHouseController* house = DollHouseController::Instance();
    if (house) house->MoveCamera(DollHouseController::kOverviewCamera, DollHouseController::kOverviewSize);
    if (house) house->ResetDataRoom();
    ClearSelectedTab();
    // Pressing Done again restarts the half-second wait instead of queueing a second hint.
    _hint.Kill();
    Ref<UIManager> uiRef(ui);
    _hint = Tweens::DelayedCall(world(), 0.5f, [uiRef] {
        if (UIManager* u = uiRef.Get()) u->ShowDollHouseHint(true);
    });
}

void DollHouseScene::StopHint() {
    _hint.Kill();
    _hint = {};
}

void DollHouseScene::OnClickPutDoll() {
    SFXManager::Play(Configs::SOUND_INDEX::BUTTON);
    TrackOnce(world(), "Dollhouse_place");
    if (DollHouseController* house = DollHouseController::Instance()) house->SetSpriteDollInRoom();
}

void DollHouseScene::SetActivePutDoll(bool isActive) {
    Show(_btnPutDoll, isActive);
}

void DollHouseScene::RegisterType() {
    TypeBuilder<DollHouseScene>("DollHouseScene")
        .Base<Scene>()
        .Field("_panel", &DollHouseScene::_panel)
        .Field("_previewContent", &DollHouseScene::_previewContent)
        .Field("_scroll", &DollHouseScene::_scroll)
        .Field("_templateItemPreview", &DollHouseScene::_templateItemPreview)
        .Field("_listTab", &DollHouseScene::_listTab)
        .Field("_btnPutDoll", &DollHouseScene::_btnPutDoll)
        .Field("_btnDone", &DollHouseScene::_btnDone);
}

}  // namespace pd::game
