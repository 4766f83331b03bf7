/*
 * Registers the daily reward, reward pop-up and collection types in one call.
 */
#include "game/rewards/RewardsTypes.h"

#include "engine/core/Reflect.h"
#include "game/rewards/Collections.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/RewardView.h"

namespace pd::game {

void RegisterRewardsTypes() {
    // Finding this one name skips the whole group, so repeated calls register nothing.
    if (TypeRegistry::Get().Find("DailyRewardView")) return;
    DailyRewardSO::RegisterType();
    ItemDailyReward::RegisterType();
    DailyRewardView::RegisterType();
    RewardView::RegisterType();
    ItemCollection::RegisterType();
    CollectionView::RegisterType();
}

}  // namespace pd::game
