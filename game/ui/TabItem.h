#pragma once
// One catalog tab of the doll-house interface.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pd {
class Image;
class Sprite;
}  // namespace pd

namespace pd::game {

class TabItem : public Component {
    PD_COMPONENT(TabItem)
public:
    TabItem() = default;
    // The catalog by its name (the furniture folder) and its preview picture.
    void InitTab(const std::string& catalog, std::shared_ptr<Sprite> preview);
    void SelectedTab(bool isSelected);
    void OnClickTab();
    const std::string& catalog() const { return _catalog; }
    bool isSelected() const { return _isSelected; }
    static void RegisterType();

protected:
    void Awake() override;

private:
    Ref<Image> _imgPreviewTab;
    Ref<GameObject> _selected;
    std::string _catalog;
    bool _isSelected = false;
    bool _bound = false;
};

}  // namespace pd::game
