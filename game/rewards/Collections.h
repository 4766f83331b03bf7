#pragma once
// The collection pop-up: the player picks up to three owned collections, whose item sets
// every later fashion book adds after its own. The choice lives in three display slots.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/Popup.h"

namespace pd {
class Image;
class ScrollRect;
class Text;
}  // namespace pd

namespace pd::game {

struct CollectionDataSO;
class CollectionView;

class ItemCollection : public Component {
    PD_COMPONENT(ItemCollection)
public:
    void InitItem(std::shared_ptr<CollectionDataSO> data);
    void CheckUnlock();
    void SetMask(bool isLock);
    void SelectItem(bool isSelected);
    void UpdatePage(int index);
    void OnClickItem();
    void ChangeLanguage();

    bool isUnlocked() const { return _isUnlocked; }
    bool isSelected() const;
    const std::shared_ptr<CollectionDataSO>& Data() const { return _data; }
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<Image> _preview;
    Ref<Image> _bg;
    std::vector<Ref<GameObject>> _mask;
    Ref<Text> _textTitle;
    Ref<GameObject> _iconSelect;
    Ref<GameObject> _bgPage;
    Ref<Text> _textPage;
    bool _isUnlocked = false;
    std::shared_ptr<CollectionDataSO> _data;
    bool _bound = false;
};

class CollectionView : public Popup {
    PD_COMPONENT(CollectionView)
public:
    static constexpr int SLOTS = 3;

    void InitCollection();
    void OnSelectItem(ItemCollection* item, bool isUpdated);
    void SaveData();
    void OnShow() override;
    void OnClickHide(bool isFade) override;

    bool isInit() const { return _isInit; }
    const std::vector<Ref<ItemCollection>>& items() const { return _items; }
    std::vector<ItemCollection*> selected() const;
    static void RegisterType();

protected:
    void Update() override;

private:
    Ref<ScrollRect> _scrollRect;
    Ref<ItemCollection> _tempItem;
    bool _isInit = false;
    std::vector<Ref<ItemCollection>> _listSelected;
    std::vector<Ref<ItemCollection>> _items;
    float _cellHeight = 330, _cellGap = 24, _cellWidth = 380, _columnGap = 30, _contentPad = 20;
};

// The analytics events a collection logs once per install, guarded by a key of the same name.
void LogOnce(World& world, const char* event);

}  // namespace pd::game
