#pragma once
// The daily calendar: fourteen rewards claimed one per calendar day, in order. A claim stores
// its time, the new count and what it pays in one transaction, so a kill never leaves a day
// paid but not counted (or counted but not paid).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"
#include "game/core/Utils.h"
#include "game/ui/Popup.h"

namespace pd {
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}  // namespace pd

namespace pd::game {

// The local date and time the calendar goes by; a test provides a fixed one.
class DailyClock {
public:
    virtual ~DailyClock() = default;
    virtual LocalDateTime Now() const = 0;
};

// One reward. No preview marks a coin reward.
struct DailyRewardSO {
    std::shared_ptr<Sprite> _preview;
    int _value = 0;
    std::string _keyUnlocked;

    int Value() const { return _value; }
    const std::string& KeyUnlocked() const { return _keyUnlocked; }
    bool IsCoin() const { return !_preview; }
    static void RegisterType();
};

class DailyRewardView;

class ItemDailyReward : public Component {
    PD_COMPONENT(ItemDailyReward)
public:
    using State = Configs::DAILY_BONUS_STATE;
    void InitItem(const DailyRewardSO& data, int index);
    void SetState(State state);
    void SetMask(bool isLock);
    // Plays what the claim shows; the caller has already stored it.
    void OnClaim(DailyRewardView& view);
    void ChangeLanguage();

    State state() const { return _state; }
    int index() const { return _index; }
    const DailyRewardSO& data() const { return _data; }
    GameObject* iconNext() const { return _iconNext.Get(); }
    static void RegisterType();

protected:
    void Awake() override;

private:
    void PlayCoinEffect(DailyRewardView& view);
    void PlayItemEffect(DailyRewardView& view);

    Ref<Image> _preview;
    Vec2 _previewBox{0, 0};  // the picture's authored size, the box a gift's picture fits in
    bool _previewBoxKnown = false;
    Ref<Text> _txtValue;
    Ref<GameObject> _bgSpecial;
    std::vector<Ref<GameObject>> _mask;
    Ref<Text> _textTitle;
    Ref<GameObject> _iconNext;
    Ref<GameObject> _iconDiamond;
    DailyRewardSO _data;
    State _state = State::UNAVAILABLE;
    int _index = 0;
};

class DailyRewardView : public Popup {
    PD_COMPONENT(DailyRewardView)
public:
    static constexpr float BASE_Y = -15;
    static constexpr float CLOSE_DELAY = 1.5f;

    void OnShow() override;
    void OnClickHide(bool isFade) override;
    void OnClickClaim(bool isReward);
    void OnClickSkip();
    // The gift of a collection says which one it was and that it is now in the book.
    void TellCollectionWon(const std::string& key);
    bool CheckValid();
    bool CheckAvailbleReward();
    void CheckState();
    void SetupData();
    void UpdateCanvas();

    LocalDateTime Now() const;
    Transform* EffectSlot() const;
    bool isInit() const { return _isInit; }
    const std::vector<Ref<ItemDailyReward>>& items() const { return _listItem; }
    ItemDailyReward* upcoming() const { return _upcomingItem.Get(); }
    GameObject* btnClaim() const { return _btnClaim.Get(); }
    GameObject* btnSkip() const { return _btnSkip.Get(); }
    GameObject* textComeBack() const { return _textComeBack.Get(); }
    GameObject* textAllReceived() const { return _textAllReceived.Get(); }
    RectTransform* content() const;
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    int Count() const;

    std::vector<DailyRewardSO> _data;
    Ref<ItemDailyReward> _tempItem;
    Ref<ScrollRect> _scrollRect;
    Ref<GameObject> _btnClaim, _btnSkip, _textComeBack, _textAllReceived;
    Ref<GameObject> _effectSlot;
    float _cellWidth = 230, _cellGap = 18, _contentPad = 24;

    std::vector<Ref<ItemDailyReward>> _listItem;
    Ref<ItemDailyReward> _upcomingItem;
    bool _isInit = false;
    bool _placing = false;
    bool _boundButtons = false;
};

}  // namespace pd::game
