#pragma once
// Authoring aid: lays a fresh copy of the item-set template out in the scene to work on.
// No game flow calls it.
#include <string>

#include "game/core/Singleton.h"

namespace pd {
class GameObject;
}

namespace pd::game {

class GameDesign : public Singleton<GameDesign> {
    PD_COMPONENT(GameDesign)
public:
    // A copy of the template at the origin, unrotated, in front of its siblings and active;
    // null (logged) when the template cannot be loaded.
    GameObject* GenerateSetTemplate();

    const std::string& itemSetTemplate() const { return _itemSetTemplate; }
    void SetItemSetTemplate(std::string path) { _itemSetTemplate = std::move(path); }

    static void RegisterType();

private:
    std::string _itemSetTemplate;  // resource path of the item-set template
};

}  // namespace pd::game
