#pragma once
// The furnishing panel that slides up when a room opens: one tab per furniture kind of the
// room, a strip of the kind's variants for that room (free, bought with coins, or unlocked
// with a rewarded ad), the put-photograph control and Done.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"
#include "game/core/hooks/DollHouseSceneHooks.h"
#include "game/dollhouse/DollHouseItems.h"
#include "game/ui/Scene.h"
#include "game/ui/TabItem.h"

namespace pd {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace pd

namespace pd::game {

class DollHouseScene;

// One variant in the strip.
class ItemPreview : public Component {
    PD_COMPONENT(ItemPreview)
public:
    ItemPreview() = default;

    void SetData(const ItemDollHouseRef& itemSO, int id);
    void SetState();
    void SelectPreview(bool isSelected);
    void ResetItem();
    void OnClickItem();
    void CheckUnlock();
    void SaveDataItem();

    const ItemDollHouseRef& itemSO() const { return _itemSO; }
    bool isSelected() const { return _isSelected; }
    bool isLock() const { return _isLock; }
    int idSprite() const { return _idSprite; }
    GameObject* icAds() const { return _icAds.Get(); }
    GameObject* icCoin() const { return _icCoin.Get(); }

    static void RegisterType();

protected:
    void Awake() override;

private:
    void Unlock();
    DollHouseScene* Owner() const;
    Ref<Image> _imgPreview;
    Ref<GameObject> _icAds, _icCoin, _icSelected;
    Ref<Text> _price;
    ItemDollHouseRef _itemSO;
    bool _isSelected = false;
    bool _isLock = false;
    int _idSprite = 0;
    bool _bound = false;
};

class DollHouseScene : public Scene, public DollHouseSceneHooks {
    PD_COMPONENT(DollHouseScene)
public:
    static constexpr float kHiddenY = -800;

    DollHouseScene() = default;

    void InitData(const std::vector<std::shared_ptr<CatalogSO>>& list);
    void OnSelectCatalog(TabItem* tab) override;
    void UpdatePreviewContent(const std::shared_ptr<CatalogSO>& catalog);
    void AddPreviewContent(const ItemDollHouseRef& data, int index, bool isSelected);
    void SelectPreview(ItemPreview* preview);
    void OnClickDone();
    void OnClickPutDoll();
    void SetActivePutDoll(bool isActive);
    void StopHint();
    void ClearSelectedTab();

    TabItem* TabFor(const std::string& catalog) const;
    std::vector<TabItem*> tabs() const;
    TabItem* selectedTab() const { return _selectedTab.Get(); }
    ItemPreview* selectedPreview() const { return _selectedPreview.Get(); }
    // The previews shown now, in strip order.
    std::vector<ItemPreview*> previews() const;
    GameObject* btnPutDoll() const { return _btnPutDoll.Get(); }
    GameObject* btnDone() const;
    RectTransform* panel() const { return _panel.Get(); }
    // While the panel rests fully up: the screen pixels (origin top left) its sheet paints
    // opaque, below its rounded top edge and inside its soft sides.
    bool OpaqueSheetRect(Rect* out) const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    Ref<RectTransform> _panel;
    Ref<RectTransform> _previewContent;
    Ref<ScrollRect> _scroll;
    Ref<ItemPreview> _templateItemPreview;
    std::vector<Ref<TabItem>> _listTab;
    Ref<GameObject> _btnPutDoll;
    Ref<Button> _btnDone;
    std::vector<std::shared_ptr<CatalogSO>> _listCatalog;
    std::vector<Ref<ItemPreview>> _listPreview;
    std::vector<ItemDollHouseRef> _listItemData;
    Ref<TabItem> _selectedTab;
    Ref<ItemPreview> _selectedPreview;
    TweenHandle _hint;
    bool _bound = false;
};

}  // namespace pd::game
