/*
 * Puts the dressing components in the field registry in one call, which in turn calls the
 * RegisterType of each component. Engine types go in first, then the configuration enums, then the
 * components whose fields may refer to them. The pass runs once per registry, because a later call
 * finds its marker type and returns.
 */
#include "game/dressup/DressupTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UISystem.h"
#include "game/core/Configs.h"
#include "game/dressup/BookController.h"
#include "game/dressup/FlipMechanic.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemCloseUp.h"
#include "game/dressup/ItemRoller.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/dressup/PriceTag.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/TutorialHand.h"

namespace pd::game {

void RegisterDressupTypes() {
    // ItemWearable stands for the whole list, so if it were registered alone beforehand, the types
    // below would be skipped here.
    if (TypeRegistry::Get().Find("ItemWearable")) return;
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterTweenTypes();
    // Enums precede the components, some of which have enum-valued fields such as slot ids.
    Configs::RegisterEnums();
    ItemInspector::RegisterType();
    ItemRoller::RegisterType();
    PriceTag::RegisterType();
    ChatBox::RegisterType();
    TutorialHand::RegisterType();
    ObjectsManager::RegisterType();
    ItemWearable::RegisterType();
    ItemSets::RegisterType();
    ModelController::RegisterType();
    HandController::RegisterType();
    MkCheeks::RegisterType();
    MkLips::RegisterType();
    MkEyes::RegisterType();
    MakeupKit::RegisterType();
    FlipMechanic::RegisterType();
    BookController::RegisterType();
}

}  // namespace pd::game
