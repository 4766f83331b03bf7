/*
 * Builds the collection book, a two-column scroll list in which up to SLOTS cells can be selected.
 * The view creates its cells in its first Update and restores the stored choice; from then on a
 * click on an unlocked cell passes through OnSelectItem, which keeps the selection as a queue, and
 * SaveData, which copies the queue into the display slots. Whether a cell is locked depends on a
 * UserData key that is read again on showing and on clicking. Opening and closing the book also
 * switches HUD buttons and the advert flag.
 */
#include "game/rewards/Collections.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/CollectionDataSO.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/rewards/CoinFlight.h"
#include "game/ui/UIManager.h"

namespace pd::game {

using rewards::BindClick;
using rewards::Show;

// The key is stored before the event is sent, so a second call stops at the first check even when
// no AdsHooks took the event.
void LogOnce(World& world, const char* event) {
    if (UserData::CheckUniqueKey(event)) return;
    UserData::SetUniqueKey(event);
    if (auto* ads = world.services().Require<AdsHooks>()) ads->LogEvent(event);
}

// ---- one cell

void ItemCollection::Awake() {
    // A second Awake must not connect again: a click toggles the selection, so two connections
    // would select the cell and deselect it at once.
    if (!_bound) {
        _bound = true;
        BindClick(gameObject(), this, [this] { OnClickItem(); });
        LanguageEvent::OnChange(this, [this] { ChangeLanguage(); });
    }
}

// A collection may have been won while the book was closed, so the lock is read anew on each
// showing. A cell enabled before InitItem has no data yet and waits for it.
void ItemCollection::OnEnable() {
    if (_data) CheckUnlock();
}

void ItemCollection::InitItem(std::shared_ptr<CollectionDataSO> data) {
    _data = std::move(data);
    if (!_data) return;
    // The pictures keep the cell's frame: the wardrobe's pictures are drawn far larger.
    if (Image* p = _preview.Get()) p->SetSprite(_data->_preview);
    if (Image* b = _bg.Get()) b->SetSprite(_data->_bg);
    ChangeLanguage();
    CheckUnlock();
}

void ItemCollection::ChangeLanguage() {
    Text* t = _textTitle.Get();
    if (!t || !_data) return;
    t->SetText(CollectionDataSO::InLanguage(_data->_title, UserData::LanguageId()));
    if (Localization* loc = Localization::Instance())
        if (auto font = loc->GetFont(true)) t->SetFont(font);
}

void ItemCollection::CheckUnlock() {
    if (!_data) return;
    // The key joins a fixed word and the index, such as "CollectionData3". The daily gift stores
    // keys of this same form, so both sides have to change together.
    _isUnlocked = UserData::CheckUniqueKey("CollectionData" + std::to_string(_data->Index()));
    SetMask(!_isUnlocked);
}

void ItemCollection::SetMask(bool isLock) {
    for (auto& m : _mask) Show(m.Get(), isLock);
}

bool ItemCollection::isSelected() const {
    GameObject* s = _iconSelect.Get();
    return s && s->activeSelf();
}

void ItemCollection::SelectItem(bool isSelected) {
    Show(_iconSelect.Get(), isSelected);
    Show(_bgPage.Get(), isSelected);
}

void ItemCollection::UpdatePage(int index) {
    if (Text* t = _textPage.Get()) t->SetText(std::to_string(index));
}

// An unlocked cell leaves the decision to the view, which may select or deselect it. A locked one
// only shows its detail text as a toast and changes nothing.
void ItemCollection::OnClickItem() {
    if (!_data) return;
    CheckUnlock();
    if (_isUnlocked) {
        UIManager* ui = UIManager::Instance();
        auto* view = ui ? dynamic_cast<CollectionView*>(ui->CollectionView.Get()) : nullptr;
        if (!view) {
            // Outside the HUD (tools, tests): the view this cell was made in.
            for (Transform* t = transform()->parent(); t && !view; t = t->parent())
                view = t->gameObject()->GetComponent<CollectionView>();
        }
        if (view) view->OnSelectItem(this, true);
        LogOnce(world(), "Collection_Use");
        return;
    }
    if (auto* ui = world().services().Require<UiHooks>())
        ui->ShowToast(CollectionDataSO::InLanguage(_data->_detail, UserData::LanguageId()));
}

void ItemCollection::RegisterType() {
    TypeBuilder<ItemCollection>("ItemCollection")
        .Field("_preview", &ItemCollection::_preview)
        .Field("_bg", &ItemCollection::_bg)
        .Field("_mask", &ItemCollection::_mask)
        .Field("_textTitle", &ItemCollection::_textTitle)
        .Field("_iconSelect", &ItemCollection::_iconSelect)
        .Field("_bgPage", &ItemCollection::_bgPage)
        .Field("_textPage", &ItemCollection::_textPage);
}

// ---- the view

void CollectionView::Update() {
    if (_isInit) return;
    _listSelected.clear();
    InitCollection();
    LogOnce(world(), "Collection_Check");
}

void CollectionView::InitCollection() {
    // Set before the checks below, so that a missing part is reported once and not on every frame;
    // the view then stays without cells.
    _isInit = true;
    // The slots are copied out first and written only at the end. Saving after each restored cell
    // would overwrite slots whose collections have not been reached yet.
    int stored[SLOTS];
    for (int s = 0; s < SLOTS; ++s) stored[s] = UserData::GetCollectionData(s);
    ObjectsManager* om = ObjectsManager::Instance();
    ScrollRect* scroll = _scrollRect.Get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    ItemCollection* temp = _tempItem.Get();
    if (!om || !content || !temp) {
        if (!content || !temp) Log::Error("Views/CollectionView: no scroll content or no cell template");
        return;
    }
    const auto& all = om->CollectionData();
    for (size_t i = 0; i < all.size(); ++i) {
        GameObject* go = world().Instantiate(temp->gameObject(), content->transform());
        ItemCollection* cell = go ? go->GetComponent<ItemCollection>() : nullptr;
        if (!cell) continue;
        go->SetActive(true);
        cell->InitItem(all[i]);
        // Two columns, top down.
        int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
        // With the default sizes cell 0 lands at x = -(380 + 30) / 2 = -205, y = -20 - 165 = -185,
        // and cell 3 (column 1, row 1) at x = 205, y = -20 - 354 - 165 = -539.
        if (RectTransform* rt = RectTransform::Of(go))
            rt->SetAnchoredPosition(
                {(col == 0 ? -1.0f : 1.0f) * (_cellWidth + _columnGap) * 0.5f,
                 -_contentPad - (_cellHeight + _cellGap) * static_cast<float>(row) - _cellHeight * 0.5f});
        _items.emplace_back(cell);
        int idx = static_cast<int>(i);
        // The slots hold Index() values but are compared with list positions here, so restoring
        // relies on each collection's Index() being equal to its place in CollectionData().
        if (std::find(std::begin(stored), std::end(stored), idx) != std::end(stored)) OnSelectItem(cell, false);
        else cell->SelectItem(false);
    }
    // Rounds up so that an odd last cell gets its row: 5 cells give 3 rows and a height of 40 +
    // 354 * 3 = 1102 with the default sizes.
    size_t rows = (all.size() + 1) / 2;
    content->SetSizeDelta(
        {content->sizeDelta().x, _contentPad * 2 + (_cellHeight + _cellGap) * static_cast<float>(rows)});
    // The restored cells were queued in list order, so stored slots 5, -1, 2 are written back as
    // 2, 5, -1. This call also puts the page numbers on the cells.
    SaveData();
}

// Cells that no longer exist are left out, so the result can be shorter than the queue.
std::vector<ItemCollection*> CollectionView::selected() const {
    std::vector<ItemCollection*> out;
    for (const auto& r : _listSelected)
        if (ItemCollection* c = r.Get()) out.push_back(c);
    return out;
}

void CollectionView::OnSelectItem(ItemCollection* item, bool isUpdated) {
    if (!item) return;
    auto it = std::find_if(_listSelected.begin(), _listSelected.end(),
                           [&](const Ref<ItemCollection>& r) { return r.Get() == item; });
    if (it != _listSelected.end()) {
        item->SelectItem(false);
        _listSelected.erase(it);
    } else {
        _listSelected.emplace_back(item);
        // A fourth choice pushes out the oldest: with A, B, C selected, clicking D leaves B, C, D.
        // The size therefore never stays above SLOTS.
        if (_listSelected.size() > SLOTS) {
            if (ItemCollection* oldest = _listSelected.front().Get()) oldest->SelectItem(false);
            _listSelected.erase(_listSelected.begin());
        }
        if (_listSelected.size() == SLOTS) LogOnce(world(), "Collection_Know");
        item->SelectItem(true);
    }
    // False is passed only while the stored choice is being restored, where InitCollection saves
    // once at the end.
    if (isUpdated) SaveData();
}

// Slots follow the queue without gaps: after A is deselected from A, B, C, slot 0 holds B, slot 1
// holds C, slot 2 gets -1 for empty, and the pages of B and C become 1 and 2.
void CollectionView::SaveData() {
    for (int s = 0; s < SLOTS; ++s) {
        ItemCollection* c =
            s < static_cast<int>(_listSelected.size()) ? _listSelected[static_cast<size_t>(s)].Get() : nullptr;
        if (c && c->Data()) {
            UserData::SetCollectionData(s, c->Data()->Index());
            c->UpdatePage(s + 1);
        } else {
            UserData::SetCollectionData(s, -1);
        }
    }
}

void CollectionView::OnShow() {
    Popup::OnShow();
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(false);
        ui->EnableCollection(false);
    }
    // Opening the book counts as having seen the new collection; the daily gift sets this mark
    // when it unlocks one.
    UserData::SetIsNotifyNewCollection(false);
}

void CollectionView::OnClickHide(bool isFade) {
    if (!IsAllowClick) return;
    Popup::OnClickHide(isFade);
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(true);
        ui->EnableCollection(true);
    }
    // Opening the book took the medium rectangle down; it comes back with the home screen.
    GameManager* gm = GameManager::Instance();
    if (gm) gm->IsShowMrec = true;
    // The flag above is restored wherever the player is, but the advert itself is shown at once
    // only on the home screen with the doll house closed.
    if (gm && gm->IsHome && !gm->IsShowDollHouse)
        if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(true);
}

void CollectionView::RegisterType() {
    TypeBuilder<CollectionView>("CollectionView")
        .Base<Popup>()
        .Field("_scrollRect", &CollectionView::_scrollRect)
        .Field("_tempItem", &CollectionView::_tempItem)
        .Field("_cellHeight", &CollectionView::_cellHeight)
        .Field("_cellGap", &CollectionView::_cellGap)
        .Field("_cellWidth", &CollectionView::_cellWidth)
        .Field("_columnGap", &CollectionView::_columnGap);
}

}  // namespace pd::game
