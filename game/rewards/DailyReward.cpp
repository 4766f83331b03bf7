/*
 * Runs the daily gift calendar, a horizontal row with one cell per reward record, and pays out the
 * next one. The stored reward count is the number of days already claimed and so also the index of
 * the next cell; cell states, scroll place and claims all follow from it. The view builds its
 * cells in the first Update, or earlier if a claim arrives first, and refreshes them on later
 * showings. OnClickClaim stores the payout in one transaction before any effect plays, then holds
 * off clicks until the view closes itself. A completed rewarded advert takes the same path but
 * skips the check that a day is due.
 */
#include "game/rewards/DailyReward.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/CollectionDataSO.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/rewards/CoinFlight.h"
#include "game/ui/UIManager.h"

namespace pd::game {

using rewards::BindClick;
using rewards::Show;

// ---- the reward record

void DailyRewardSO::RegisterType() {
    // Leaves at once when the name is already registered, so more than one caller may ask for this
    // type.
    if (TypeRegistry::Get().Find("DailyRewardSO")) return;
    TypeBuilder<DailyRewardSO>("DailyRewardSO")
        .Field("_preview", &DailyRewardSO::_preview)
        .Field("_value", &DailyRewardSO::_value)
        .Field("_keyUnlocked", &DailyRewardSO::_keyUnlocked);
}

// ---- one cell

void ItemDailyReward::Awake() {
    LanguageEvent::OnChange(this, [this] { ChangeLanguage(); });
}

void ItemDailyReward::InitItem(const DailyRewardSO& data, int index) {
    _data = data;
    _index = index;
    bool coin = data.IsCoin();
    if (Text* t = _txtValue.Get()) {
        t->gameObject()->SetActive(coin);
        t->SetText(std::to_string(data.Value()));
    }
    Show(_bgSpecial.Get(), !coin);
    if (Image* img = _preview.Get()) {
        img->gameObject()->SetActive(!coin);
        if (!coin) {
            // The collection's own picture, inside the box the cell leaves for it.
            RectTransform* rt = img->rectTransform();
            // The box has to be noted before SetNativeSize overwrites it, and only once: on a
            // later InitItem the size would be that of the fitted picture, not of the box.
            if (rt && !_previewBoxKnown) {
                _previewBox = rt->sizeDelta();
                _previewBoxKnown = true;
            }
            img->SetSprite(data._preview);
            img->SetNativeSize();
            if (rt && _previewBox.x > 0 && _previewBox.y > 0) {
                Vec2 s = rt->sizeDelta();
                // Shrinks to fit with the proportions kept and never enlarges: a 400 by 300
                // picture in a 200 by 200 box gets f = min(1, 0.5, 0.67) = 0.5 and becomes 200 by
                // 150.
                float f = (s.x > 0 && s.y > 0) ? std::min({1.0f, _previewBox.x / s.x, _previewBox.y / s.y}) : 1.0f;
                rt->SetSizeDelta({s.x * f, s.y * f});
            }
        }
    }
    ChangeLanguage();
    Show(_iconNext.Get(), false);
    SetMask(false);
}

void ItemDailyReward::ChangeLanguage() {
    Text* t = _textTitle.Get();
    if (!t) return;
    Localization* loc = Localization::Instance();
    std::string word = loc ? loc->GetStr(TextId::DAY) : "Day";
    // Positions count from zero but days from one, so the cell at index 0 shows day 1.
    t->SetText(word + " " + std::to_string(_index + 1));
    if (loc) {
        if (auto font = loc->GetFont(true)) t->SetFont(font);
    }
}

// A day that is neither available nor claimed shows neither the marker nor the mask.
void ItemDailyReward::SetState(State state) {
    _state = state;
    Show(_iconNext.Get(), state == State::AVAILABLE);
    SetMask(state == State::CLAIMED);
}

void ItemDailyReward::SetMask(bool isLock) {
    for (auto& m : _mask) Show(m.Get(), isLock);
}

// Changes only what is seen and heard. The reward itself must already be stored, which is why
// OnClickClaim calls this after its transaction.
void ItemDailyReward::OnClaim(DailyRewardView& view) {
    SetState(State::CLAIMED);
    if (_data.IsCoin()) PlayCoinEffect(view);
    else PlayItemEffect(view);
}

void ItemDailyReward::PlayCoinEffect(DailyRewardView& view) {
    SFXManager::Play(Configs::SOUND_INDEX::COIN);
    rewards::FlyCoins(_iconDiamond.Get(), view.EffectSlot());
}

void ItemDailyReward::PlayItemEffect(DailyRewardView& view) {
    // OnShow switched this HUD button off. It returns here before the checks below, so it comes
    // back even when there is no picture to animate.
    if (UIManager* ui = UIManager::Instance()) ui->EnableCollection(true);
    Image* img = _preview.Get();
    Transform* slot = view.EffectSlot();
    if (!img || !slot) return;
    GameObject* copy = world().Instantiate(img->gameObject(), slot);
    if (!copy) return;
    // The clone hangs under the effect slot, so it needs the world position of the cell's picture
    // to start exactly over it; the cell keeps its own picture.
    copy->transform()->SetPosition(img->transform()->position());
    Ref<GameObject> ref(copy);
    Tweens::Scale(copy->transform(), 0.1f, 1.0f).SetUpdate(true).OnComplete([ref] {
        if (GameObject* g = ref.Get()) g->world().Destroy(g);
    });
}

void ItemDailyReward::RegisterType() {
    TypeBuilder<ItemDailyReward>("ItemDailyReward")
        .Field("_preview", &ItemDailyReward::_preview)
        .Field("_txtValue", &ItemDailyReward::_txtValue)
        .Field("_bgSpecial", &ItemDailyReward::_bgSpecial)
        .Field("_mask", &ItemDailyReward::_mask)
        .Field("_textTitle", &ItemDailyReward::_textTitle)
        .Field("_iconNext", &ItemDailyReward::_iconNext)
        .Field("_iconDiamond", &ItemDailyReward::_iconDiamond);
}

// ---- the view

void DailyRewardView::Awake() {
    Popup::Awake();
    // Connecting the buttons a second time would make one tap on the skip button ask for two
    // adverts.
    if (_boundButtons) return;
    _boundButtons = true;
    BindClick(_btnClaim.Get(), this, [this] { OnClickClaim(false); });
    BindClick(_btnSkip.Get(), this, [this] { OnClickSkip(); });
}

int DailyRewardView::Count() const {
    return UserData::DailyRewardCount();
}

// The due check and the stored time stamp both take their time from here, so a DailyClock service
// changes both together and they stay comparable.
LocalDateTime DailyRewardView::Now() const {
    if (const DailyClock* c = world().services().Find<DailyClock>()) return c->Now();
    return Utils::LocalNow();
}

Transform* DailyRewardView::EffectSlot() const {
    if (GameObject* g = _effectSlot.Get()) return g->transform();
    // Without a slot the effects are placed under the view itself. The cast is needed because this
    // getter is const while callers add children to the result.
    return const_cast<Transform*>(transform());
}

RectTransform* DailyRewardView::content() const {
    ScrollRect* s = _scrollRect.Get();
    return s ? s->content() : nullptr;
}

// The two buttons exclude each other: a due day offers the plain claim, otherwise the advert
// button appears together with the come-back text.
bool DailyRewardView::CheckValid() {
    bool due = Utils::CheckValidDailyBonus(Now(), Count(), UserData::TimeDailyReward());
    Show(_btnClaim.Get(), due);
    Show(_btnSkip.Get(), !due);
    Show(_textComeBack.Get(), !due);
    return due;
}

// With 7 records, counts 0 to 6 still have a next day and count 7 ends the calendar. Ending hides
// what CheckValid may have shown, so CheckValid must not run afterwards. Clearing _upcomingItem
// also stops further claims and makes UpdateCanvas scroll to the end.
bool DailyRewardView::CheckAvailbleReward() {
    Show(_textAllReceived.Get(), false);
    if (Count() < static_cast<int>(_data.size())) return true;
    Show(_btnClaim.Get(), false);
    Show(_btnSkip.Get(), false);
    Show(_textComeBack.Get(), false);
    _upcomingItem = Ref<ItemDailyReward>();
    Show(_textAllReceived.Get(), true);
    return false;
}

void DailyRewardView::SetupData() {
    CheckValid();
    int count = Count();
    RectTransform* c = content();
    ItemDailyReward* temp = _tempItem.Get();
    if (!c || !temp) {
        Log::Error("Views/DailyRewardView: the calendar has no scroll content or no cell template");
        // Marked as done despite the failure, or Update would try again and log the error on every
        // frame.
        _isInit = true;
        return;
    }
    _listItem.clear();
    for (size_t i = 0; i < _data.size(); ++i) {
        GameObject* go = world().Instantiate(temp->gameObject(), c->transform());
        ItemDailyReward* cell = go ? go->GetComponent<ItemDailyReward>() : nullptr;
        if (!cell) continue;
        go->SetActive(true);
        int idx = static_cast<int>(i);
        cell->InitItem(_data[i], idx);
        if (RectTransform* rt = RectTransform::Of(go))
            rt->SetAnchoredPosition(
                {_contentPad + (_cellWidth + _cellGap) * static_cast<float>(idx) + _cellWidth * 0.5f, 0});
        using S = Configs::DAILY_BONUS_STATE;
        if (idx == count) {
            cell->SetState(S::AVAILABLE);
            _upcomingItem = Ref<ItemDailyReward>(cell);
        } else {
            cell->SetState(idx < count ? S::CLAIMED : S::UNAVAILABLE);
        }
        // CheckState looks cells up by day number, so a place in this list has to equal the day's
        // index; that holds as long as no cell was skipped above.
        _listItem.emplace_back(cell);
    }
    // N cells have only N - 1 gaps, hence the gap taken off. With width 200, gap 20, pad 30 and 7
    // cells this gives 60 + 1540 - 20 = 1580; the last cell is centred at 1450, ends at 1550 and
    // leaves the pad of 30.
    float width = _contentPad * 2 + (_cellWidth + _cellGap) * static_cast<float>(_data.size()) - _cellGap;
    c->SetSizeDelta({width, c->sizeDelta().y});
    CheckAvailbleReward();
    UpdateCanvas();
    _isInit = true;
    Show(_btnClose.Get(), true);
}

void DailyRewardView::UpdateCanvas() {
    ScrollRect* s = _scrollRect.Get();
    RectTransform* c = content();
    if (!s || !c) return;
    RectTransform* view = RectTransform::Of(s->gameObject());
    float w = c->sizeDelta().x;
    float v = view ? view->size().x : 0;
    // Scrolling further than the content's width less the view's would show an empty strip.
    float maxScroll = std::max(0.0f, w - v);
    float x = maxScroll;  // every day claimed: the end of the calendar
    if (ItemDailyReward* up = _upcomingItem.Get()) {
        RectTransform* rt = RectTransform::Of(up->gameObject());
        float cx = rt ? rt->anchoredPosition().x : 0;
        // Centres the next day as far as the ends allow: with content 1580 and view 600, maxScroll
        // is 980, so a cell centred at 570 gives x = 270, while one at 130 gives -170 and is held
        // at 0.
        x = std::clamp(cx - v * 0.5f, 0.0f, maxScroll);
    }
    c->SetAnchoredPosition({-x, BASE_Y});
    // Speed left over from a drag would carry the content away from the place just set.
    s->StopMovement();
}

// Only the next cell needs a new state, since OnClaim has already marked the previous one. The end
// of the calendar is tested first because CheckValid would bring a button back.
void DailyRewardView::CheckState() {
    if (!CheckAvailbleReward()) return;
    int count = Count();
    if (count >= 0 && count < static_cast<int>(_listItem.size())) {
        if (ItemDailyReward* cell = _listItem[static_cast<size_t>(count)].Get()) {
            cell->SetState(Configs::DAILY_BONUS_STATE::AVAILABLE);
            _upcomingItem = Ref<ItemDailyReward>(cell);
        }
    }
    CheckValid();
}

void DailyRewardView::OnEnable() {
    Popup::OnEnable();
    Show(_btnClose.Get(), true);
    _placing = true;
    // On the first showing there are no cells yet; Update builds them and places the content.
    if (!_isInit) return;
    CheckState();
    UpdateCanvas();
}

void DailyRewardView::Update() {
    if (!_isInit) SetupData();
    // The scroll view measures itself in world space, so while the panel springs up from
    // scale 0 it would pull the content about: hold the place until the panel has landed.
    if (_placing) {
        UpdateCanvas();
        if (IsAllowClick) _placing = false;
    }
}

void DailyRewardView::OnShow() {
    Popup::OnShow();
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(false);
        ui->EnableCollection(false);
    }
}

void DailyRewardView::OnClickHide(bool isFade) {
    // Clicks are refused while this is false, so the delayed close after a claim has to set it to
    // true before it calls this method.
    if (!IsAllowClick) return;
    Popup::OnClickHide(isFade);
    Show(_btnClose.Get(), false);
    GameManager* gm = GameManager::Instance();
    // Takes back the false that a claim sets, so the flag is restored however the view was closed.
    if (gm) gm->IsShowMrec = true;
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableSetting(true);
        ui->SetActiveBtnBuildHome(true);
        ui->EnableDailyReward(true);
        ui->EnableCollection(true);
    }
    if (auto* ads = world().services().Require<AdsHooks>()) ads->ShowMrec(true);
}

void DailyRewardView::OnClickClaim(bool isReward) {
    // A claim may come before the first Update, and without the cells there would be no next day
    // to pay.
    if (!_isInit) SetupData();
    ItemDailyReward* cell = _upcomingItem.Get();
    int count = Count();
    if (!cell || count >= static_cast<int>(_data.size())) return;
    // The buttons only offer a plain claim when one is due; the check again here keeps a
    // stray call (or a clock put back) from paying the same day twice.
    if (!isReward && !Utils::CheckValidDailyBonus(Now(), count, UserData::TimeDailyReward())) return;
    const DailyRewardSO& data = cell->data();
    std::string stamp = Utils::FormatTimeStamp(Now());
    bool stored = UserData::Transact([&] {
        // What decides the claim is read again under the transaction's lock: a claim stored
        // meanwhile (by another copy) is not paid twice.
        if (UserData::DailyRewardCount() != count) return false;
        if (!isReward && !Utils::CheckValidDailyBonus(Now(), count, UserData::TimeDailyReward())) return false;
        UserData::SetTimeDailyReward(stamp);
        if (data.IsCoin()) {
            if (!UserData::AddCoins(data.Value())) return false;
        } else {
            if (!UserData::SetUniqueKey("IsReceivedFirstReward")) return false;
            // A record without a key is still accepted and uses up its day; only a key that cannot
            // be stored fails the claim.
            if (!data.KeyUnlocked().empty() && !UserData::SetUniqueKey(data.KeyUnlocked())) return false;
            UserData::SetIsNotifyNewCollection(true);
        }
        // Raised last, so a payout that fails returns before the day is counted. The value is then
        // read back to confirm that it was taken.
        UserData::SetDailyRewardCount(count + 1);
        return UserData::DailyRewardCount() == count + 1;
    });
    if (!stored) {
        // Nothing on the screen has changed yet at this point, so the buttons stay and the player
        // can try again.
        if (auto* ui = world().services().Require<UiHooks>()) ui->ShowSaveFailedNotice();
        return;
    }
    Show(_btnClose.Get(), false);
    // Blocks closing and the advert button while the effect plays, until the delayed call below.
    IsAllowClick = false;
    Show(_btnClaim.Get(), false);
    Show(_btnSkip.Get(), false);
    // The effects start from the world position of the cell's icon or picture, so the content has
    // to be in place before OnClaim.
    UpdateCanvas();
    cell->OnClaim(*this);
    if (!data.IsCoin()) TellCollectionWon(data.KeyUnlocked());
    // The event carries the day counted from one: with count 0 a plain claim logs
    // "Daily_claim_day_1" and one paid for by an advert "Daily_reward_day_1".
    if (auto* ads = world().services().Require<AdsHooks>())
        ads->LogEvent(std::string(isReward ? "Daily_reward_day_" : "Daily_claim_day_") + std::to_string(count + 1));
    if (GameManager* gm = GameManager::Instance()) gm->IsShowMrec = false;
    // Game time: the view does not pause the game, and the coins fly on real time meanwhile.
    Tweens::DelayedCall(this, CLOSE_DELAY, [this] {
        // OnClickHide returns at once while clicks are blocked, so this has to come first.
        IsAllowClick = true;
        OnClickHide(false);
    });
}

void DailyRewardView::TellCollectionWon(const std::string& key) {
    // "CollectionData{n}" unlocks collection n: say which, and where it now is.
    const std::string prefix = "CollectionData";
    // True when the key does not begin with the prefix; such a key unlocks something else and gets
    // no toast. "CollectionData4" goes on to load "Collections/Collection4".
    if (key.rfind(prefix, 0) != 0) return;
    std::string err;
    auto collection =
        Resources::Load<CollectionDataSO>(world(), "Collections/Collection" + key.substr(prefix.size()), &err);
    // The gift is already stored by now, so a collection that fails to load costs only the
    // message.
    if (!collection) {
        Log::Warning("daily gift: " + err);
        return;
    }
    const int lang = UserData::LanguageId();
    const std::string& title = CollectionDataSO::InLanguage(collection->_title, lang);
    std::string line = lang == 1 ? title + " đã có trong sổ thời trang!" : title + " is now in your fashion book!";
    if (auto* ui = world().services().Require<UiHooks>()) ui->ShowToast(line);
}

void DailyRewardView::OnClickSkip() {
    if (!IsAllowClick) return;
    AdsHooks* ads = world().services().Require<AdsHooks>();
    if (!ads) return;
    // The advert answers later, when the view may be gone, so the callback is tied to the view as
    // its owner. Success claims with true, which skips the due check, but the count is still
    // compared inside the transaction.
    ads->ShowRewarded(OwnedBy<bool>(this, [this](bool success) {
        if (success) OnClickClaim(true);
    }));
}

void DailyRewardView::RegisterType() {
    TypeBuilder<DailyRewardView>("DailyRewardView")
        .Base<Popup>()
        .Field("_data", &DailyRewardView::_data)
        .Field("_tempItem", &DailyRewardView::_tempItem)
        .Field("_scrollRect", &DailyRewardView::_scrollRect)
        .Field("_btnClaim", &DailyRewardView::_btnClaim)
        .Field("_btnSkip", &DailyRewardView::_btnSkip)
        .Field("_textComeBack", &DailyRewardView::_textComeBack)
        .Field("_textAllReceived", &DailyRewardView::_textAllReceived)
        .Field("_effectSlot", &DailyRewardView::_effectSlot)
        .Field("_cellWidth", &DailyRewardView::_cellWidth)
        .Field("_cellGap", &DailyRewardView::_cellGap)
        .Field("_contentPad", &DailyRewardView::_contentPad);
}

}  // namespace pd::game
