/*
 * Registers the story components in one call, after the dressing and UI types.
 */
#include "game/story/StoryTypes.h"

#include "engine/core/Reflect.h"
#include "game/dressup/DressupTypes.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/PageContent.h"
#include "game/story/PaperTear.h"
#include "game/story/ScriptedItem.h"
#include "game/story/SelectModel.h"
#include "game/story/SparkBurst.h"
#include "game/story/StoryComplete.h"
#include "game/story/StoryData.h"
#include "game/story_base/FillText.h"
#include "game/story_base/ScriptedEvent.h"
#include "game/ui/UiTypes.h"

namespace pd::game {

void RegisterStoryTypes() {
    // GameController's entry stands for the whole list. Registering that type on its own
    // beforehand would make this return early and leave the others out, so it should be registered
    // through here. A new story component needs its own line below.
    if (TypeRegistry::Get().Find("GameController")) return;
    RegisterDressupTypes();
    RegisterUiTypes();
    GameController::RegisterType();
    DiaryController::RegisterType();
    DiaryPage::RegisterType();
    PageContent::RegisterType();
    StoryComplete::RegisterType();
    ScriptedEvent::RegisterType();
    FillText::RegisterType();
    ScriptedItem::RegisterType();
    StoryData::RegisterType();
    PaperTear::RegisterType();
    SelectModel::RegisterType();
    SparkBurst::RegisterType();
}

}  // namespace pd::game
