#include "game/story/StoryTypes.h"

#include "engine/core/Reflect.h"
#include "game/dressup/DressupTypes.h"
#include "game/story/GameController.h"

namespace pd::game {

void RegisterStoryTypes() {
    if (TypeRegistry::Get().Find("GameController")) return;
    RegisterDressupTypes();
    GameController::RegisterType();
}

}  // namespace pd::game
