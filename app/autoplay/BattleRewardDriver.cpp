// The battle's coin reward: take the coins as they are (the plain claim), not an ad.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/rewards/RewardView.h"
#include "game/ui/UIManager.h"

namespace pd::app::autoplay {

namespace {
// Claims the turn only for a reward view that is active and shows its claim button; other pop-ups
// end in NotMine.
class BattleRewardDriver final : public Driver {
public:
    const char* Name() const override { return "battle reward"; }
    Verdict Decide(Player& p) override {
        game::UIManager* ui = game::UIManager::Instance();
        if (!ui || !ui->IsPopupShowing()) return Verdict::NotMine;
        for (game::RewardView* view : p.world().FindObjectsOfType<game::RewardView>()) {
            GameObject* claim = view->BtnClaim();
            if (!view->gameObject()->activeInHierarchy() || !claim || !claim->activeInHierarchy()) continue;
            // While the view refuses clicks or is paying out, the turn is kept with Wait, so the
            // claim is not tapped a second time during the payment.
            if (!view->IsAllowClick || view->paying()) return Verdict::Wait;
            // A tap that is not taken also gives Wait, and the next decision searches for the view
            // afresh.
            if (!p.TapObject(claim, "take the battle's coins")) return Verdict::Wait;
            p.ThinkFor(1.0);
            return Verdict::Acted;
        }
        return Verdict::NotMine;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeBattleRewardDriver() {
    return std::make_unique<BattleRewardDriver>();
}

}  // namespace pd::app::autoplay
