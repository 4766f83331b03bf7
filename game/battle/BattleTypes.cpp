/*
 * Runs RegisterType for the battle's two data assets and then for its components. Those of the
 * views, the draw and the opponent return early when their name is already registered.
 */
#include "game/battle/BattleTypes.h"

#include "game/battle/BattleController.h"
#include "game/battle/BattleData.h"
#include "game/battle/BattleViews.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ThemeRandomize.h"

namespace pd::game {

void RegisterBattleTypes() {
    ThemeDataSO::RegisterType();
    BattleDialogSO::RegisterType();
    BgSplit::RegisterType();
    BattleUI::RegisterType();
    BattleResultUI::RegisterType();
    ThemeRandomize::RegisterType();
    BotOutfitController::RegisterType();
    BattleController::RegisterType();
}

}  // namespace pd::game
