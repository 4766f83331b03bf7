/*
 * Registers the reward types with the reflection registry, after the dress-up and UI types.
 */
#include "game/rewards/RewardsTypes.h"

#include "engine/core/Reflect.h"
#include "game/dressup/DressupTypes.h"
#include "game/rewards/Collections.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/RewardView.h"
#include "game/ui/UiTypes.h"

namespace pd::game {

void RegisterRewardsTypes() {
    // DailyRewardView stands for the whole set: once it is found, a repeated call returns without
    // registering anything.
    if (TypeRegistry::Get().Find("DailyRewardView")) return;
    RegisterDressupTypes();
    RegisterUiTypes();
    DailyRewardSO::RegisterType();
    ItemDailyReward::RegisterType();
    DailyRewardView::RegisterType();
    RewardView::RegisterType();
    ItemCollection::RegisterType();
    CollectionView::RegisterType();
}

}  // namespace pd::game
