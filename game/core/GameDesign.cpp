/*
 * Makes an item-set copy from a template path that scene data or SetItemSetTemplate supplies.
 */
#include "game/core/GameDesign.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace pd::game {

GameObject* GameDesign::GenerateSetTemplate() {
    std::string err;
    GameObject* copy = Resources::Instantiate(world(), _itemSetTemplate, nullptr, &err);
    if (!copy) {
        Log::Warning("GameDesign: item-set template: " + err);
        return nullptr;
    }
    // The copy's root may carry the template's own place, rotation and inactive state; these calls
    // replace them, so each copy starts alike.
    copy->transform()->SetPosition({0, 0, 0});
    copy->transform()->SetRotation(Quat{});
    copy->transform()->SetAsLastSibling();
    copy->SetActive(true);
    return copy;
}

void GameDesign::RegisterType() {
    TypeBuilder<GameDesign>("GameDesign").Field("_itemSetTemplate", &GameDesign::_itemSetTemplate);
}

}  // namespace pd::game
