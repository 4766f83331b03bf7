// The loading screen and the splash cover between screens: nothing to touch, wait.
#include "app/autoplay/Driver.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace pd::app::autoplay {

namespace {
class TransitionDriver final : public Driver {
public:
    const char* Name() const override { return "screen change"; }
    Verdict Decide(Player&) override {
        game::GameManager* gm = game::GameManager::Instance();
        game::UIManager* ui = game::UIManager::Instance();
        if ((gm && gm->IsLoading) || (ui && ui->IsShowSplash())) return Verdict::Wait;
        return Verdict::NotMine;
    }
};
}  // namespace

std::unique_ptr<Driver> MakeTransitionDriver() {
    return std::make_unique<TransitionDriver>();
}

}  // namespace pd::app::autoplay
