/*
 * Registers the doll house's types for reflection, after those of the dress-up and interface
 * modules.
 */
#include "game/dollhouse/DollHouseTypes.h"

#include "engine/core/Reflect.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseItems.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dressup/DressupTypes.h"
#include "game/ui/UiTypes.h"

namespace pd::game {

void RegisterDollHouseTypes() {
    // DollHouseController is registered last, so finding it means the whole list has already run
    // and a repeat call can stop here.
    if (TypeRegistry::Get().Find("DollHouseController")) return;
    RegisterDressupTypes();
    RegisterUiTypes();
    CatalogSO::RegisterType();
    ItemDollHouseSO::RegisterType();
    ItemDollHouseList::RegisterType();
    ItemDollHouse::RegisterType();
    RoomController::RegisterType();
    ItemPreview::RegisterType();
    DollHouseScene::RegisterType();
    DollHouseController::RegisterType();
}

}  // namespace pd::game
