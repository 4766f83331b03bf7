// The result screen with the real interface manager, on the fixed clock: a loss or a tie shows
// its buttons 3 s after the banner and opens no reward; a win waits 3.5 s and opens the reward
// pop-up in its battle layout first.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleViews.h"
#include "game/boot/GameBoot.h"
#include "game/rewards/RewardView.h"
#include "tests/game/ui/UiFixture.h"

namespace pd::test {
namespace {

class BattleResultTest : public UiFixture {
protected:
    void SetUp() override {
        HarnessOptions o;
        o.fixedDt = 0.025f;  // divides every wait of the result
        Boot(o);
        game::RegisterTypes();
        hud = MakeHud();
        GameObject* canvasGo = h->world().CreateGameObject("BattleCanvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        GameObject* panel = h->world().CreateGameObject("BattleResult", canvasGo->transform());
        panel->AddComponent<RectTransform>();
        result = panel->AddComponent<game::BattleResultUI>();
        GameObject* banner = h->world().CreateGameObject("Banner", panel->transform());
        banner->AddComponent<RectTransform>();
        result->_resultBanner = banner->AddComponent<Image>();
        GameObject* buttons = h->world().CreateGameObject("Buttons", panel->transform());
        buttons->AddComponent<RectTransform>();
        result->_buttons = buttons->AddComponent<CanvasGroup>();
    }
    bool RewardOpen() const {
        game::Popup* v = hud->RewardView.Get();
        return v && v->gameObject()->activeInHierarchy();
    }

    game::UIManager* hud = nullptr;
    game::BattleResultUI* result = nullptr;
};

TEST_F(BattleResultTest, OnlyAWinOpensTheRewardAndEachWaitsItsOwnTime) {
    struct Case {
        const char* name;
        int rank;
        float wait;  // after the banner, itself 0.5 s in
        bool reward;
    } cases[] = {
        {"loss", 2, 3.0f, false},
        {"tie", 0, 3.0f, false},
        {"win", 1, 3.5f, true},
    };
    for (const Case& c : cases) {
        if (game::Popup* v = hud->RewardView.Get()) v->gameObject()->SetActive(false);
        hud->IsShowPopup = false;
        result->ShowBattleResult(c.rank);
        EXPECT_EQ(result->IsWin(), c.rank == 1) << c.name;
        h->StepSeconds(0.5f + c.wait - 0.05f);
        EXPECT_FALSE(result->ButtonsReady()) << c.name << ": buttons before the wait is over";
        EXPECT_FALSE(RewardOpen()) << c.name << ": reward before the wait is over";
        h->StepSeconds(0.1f);
        EXPECT_TRUE(result->ButtonsReady()) << c.name;
        ASSERT_EQ(RewardOpen(), c.reward) << c.name;
        if (c.reward) {
            auto* view = dynamic_cast<game::RewardView*>(hud->RewardView.Get());
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->layout(1) && view->layout(1)->activeSelf()) << "the battle layout";
            EXPECT_FALSE(view->layout(0) && view->layout(0)->activeSelf());
        }
    }
}

}  // namespace
}  // namespace pd::test
