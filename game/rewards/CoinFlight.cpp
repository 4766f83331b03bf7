/*
 * Gives the reward screens small helpers that accept null objects and keep no state. FlyCoins
 * clones an icon and chains tweens on each clone: a burst outwards, then a shrinking flight to the
 * target, then destruction. The chain holds the coin through a Ref, so a coin destroyed on the way
 * simply ends it.
 */
#include "game/rewards/CoinFlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace pd::game::rewards {

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void BindClick(GameObject* go, const Object* owner, std::function<void()> fn) {
    if (Button* b = go ? go->GetComponent<Button>() : nullptr) b->onClick().Connect(owner, std::move(fn));
}

void FlyCoins(GameObject* icon, Transform* parent) {
    if (!icon || !parent) return;
    World& world = icon->world();
    UIManager* ui = UIManager::Instance();
    Vec3 from = icon->transform()->position();
    // Without a UIManager the coins fly back to their start, so the chain still ends by destroying
    // them.
    Vec3 target = ui ? ui->CoinPos() : from;
    for (int i = 0; i < 10; ++i) {
        GameObject* coin = world.Instantiate(icon, parent);
        if (!coin) continue;
        coin->SetActive(true);
        coin->transform()->SetLocalScale({1, 1, 1});
        coin->transform()->SetPosition(from);
        float a = static_cast<float>(Random::Range(-2, 2)), b = static_cast<float>(Random::Range(-2, 2));
        // The canvas is in pixels: the burst spreads by tens of them.
        Vec3 burst{from.x + a * 30, from.y + b * 30, from.z};
        Ref<GameObject> ref(coin);
        // The starts are staggered: coin 0 leaves at once and coin 9 after 0.45 s, so with two
        // moves of 0.5 s the last coin is gone after about 1.45 s.
        Tweens::Move(coin->transform(), burst, 0.5f)
            .SetDelay(0.05f * static_cast<float>(i))
            .SetUpdate(true)
            .OnComplete([ref, target] {
                GameObject* c = ref.Get();
                if (!c) return;
                Tweens::Scale(c->transform(), 0.5f, 0.4f).SetUpdate(true);
                Tweens::Move(c->transform(), target, 0.5f).SetUpdate(true).OnComplete([ref] {
                    if (GameObject* g = ref.Get()) g->world().Destroy(g);
                });
            });
    }
}

}  // namespace pd::game::rewards
