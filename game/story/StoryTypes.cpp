#include "game/story/StoryTypes.h"

#include "engine/core/Reflect.h"
#include "game/dressup/DressupTypes.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/PageContent.h"
#include "game/story/StoryComplete.h"

namespace pd::game {

void RegisterStoryTypes() {
    if (TypeRegistry::Get().Find("GameController")) return;
    RegisterDressupTypes();
    GameController::RegisterType();
    DiaryController::RegisterType();
    DiaryPage::RegisterType();
    PageContent::RegisterType();
    StoryComplete::RegisterType();
}

}  // namespace pd::game
