// The home diary: open the daily gift when its badge says one is due, a battle after every
// second chapter, else the next story.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "game/ui/UIManager.h"

namespace pd::app::autoplay {

namespace {
class HomeDiaryDriver final : public Driver {
public:
    const char* Name() const override { return "home diary"; }
    Verdict Decide(Player& p) override {
        game::GameController* gc = game::GameController::Instance();
        game::UIManager* ui = game::UIManager::Instance();
        game::GameManager* gm = game::GameManager::Instance();
        game::DiaryController* diary = gc ? gc->Diary() : nullptr;
        if (!diary || !diary->gameObject()->activeInHierarchy() || !ui || !gm || !gm->IsHome) return Verdict::NotMine;
        if (p.Hold("home diary")) return Verdict::Wait;
        // The daily-reward button with its badge lit: a reward is due.
        GameObject* daily = ui->btnDailyReward();
        if (daily && daily->activeInHierarchy() && daily->transform()->childCount() > 0 &&
            daily->transform()->GetChild(0)->gameObject()->activeInHierarchy() &&
            p.TapObject(daily, "open the daily reward")) {
            p.ThinkFor(1.0);
            return Verdict::Acted;
        }
        // After every second chapter, one battle (deterministic: the counts decide, not chance).
        int played = game::UserData::CurrentLevel() - 1;
        if (played >= 2 && played % 2 == 0 && game::UserData::BattleCount() < played / 2 &&
            p.TapObject(ui->btnBattle(), "enter a battle")) {
            p.ThinkFor(3.0);
            return Verdict::Acted;
        }
        if (p.TapObject(ui->btnNextStory(), "next story")) {
            p.ThinkFor(2.0);
            return Verdict::Acted;
        }
        return Verdict::Wait;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeHomeDiaryDriver() {
    return std::make_unique<HomeDiaryDriver>();
}

}  // namespace pd::app::autoplay
