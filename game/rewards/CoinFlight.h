#pragma once
// What the daily calendar and the reward pop-up share: showing a part, binding a button,
// and the ten coins that burst from an icon and fly to the HUD counter on real time.
#include <functional>

namespace pd {
class GameObject;
class Object;
class Transform;
}  // namespace pd

namespace pd::game::rewards {

void Show(GameObject* go, bool on);
// fn on a click of go's button, while owner lives.
void BindClick(GameObject* go, const Object* owner, std::function<void()> fn);
void FlyCoins(GameObject* icon, Transform* parent);

}  // namespace pd::game::rewards
