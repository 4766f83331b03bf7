// The daily calendar: claim when its claim button shows; wait while a claim closes it. With
// nothing left to claim, the pop-up driver closes it.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/rewards/DailyReward.h"

namespace pd::app::autoplay {

namespace {
class DailyRewardDriver final : public Driver {
public:
    const char* Name() const override { return "daily calendar"; }
    Verdict Decide(Player& p) override {
        for (game::DailyRewardView* daily : p.world().FindObjectsOfType<game::DailyRewardView>()) {
            if (!daily->gameObject()->activeInHierarchy()) continue;
            if (daily->IsAllowClick && daily->isInit() && p.Hold("daily calendar")) return Verdict::Wait;
            if (daily->IsAllowClick && p.TapObject(daily->btnClaim(), "claim the daily reward")) {
                p.ThinkFor(1.0);
                return Verdict::Acted;
            }
            if (!daily->IsAllowClick || !daily->isInit()) return Verdict::Wait;
        }
        return Verdict::NotMine;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeDailyRewardDriver() {
    return std::make_unique<DailyRewardDriver>();
}

}  // namespace pd::app::autoplay
