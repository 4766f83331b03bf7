#pragma once
namespace pd::game {
// The daily calendar's and the reward pop-up's types, for templates to name.
void RegisterRewardsTypes();
}  // namespace pd::game
