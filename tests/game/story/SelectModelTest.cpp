// Doll selection on the fixed clock: cards drift and wrap, a tap chooses and saves, a swipe
// that starts while the check is on and goes more than 100 px down tears the paper.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryTypes.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {
namespace {

class SelectModelTest : public ::testing::Test {
protected:
    GameHarness h;
    game::Session session{h.host()};
    game::SelectModel* screen = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        game::RegisterStoryTypes();
        World& w = h.world();
        w.CreateGameObject("UserData")->AddComponent<game::UserData>();
        AddQuietStandIns(w);
        GameObject* camGo = w.CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, game::Configs::CAM_Z});
        cam = camGo->AddComponent<Camera>();
        cam->SetFieldOfView(50);
        w.BeginConstruction();
        GameObject* root = w.CreateGameObject("SelectModel");
        screen = root->AddComponent<game::SelectModel>();
        for (int i = 0; i < 4; ++i) {
            GameObject* card = w.CreateGameObject("Card" + std::to_string(i), root->transform());
            card->transform()->SetPosition({-6.0f + 20.75f * static_cast<float>(i), 0, 0});
            card->AddComponent<BoxCollider>()->SetSize({14, 24, 1});
            auto* p = card->AddComponent<game::PaperTear>();
            p->_index = i;
            GameObject* doll = w.CreateGameObject("Doll", card->transform());
            doll->AddComponent<game::ModelController>();
            screen->_listModel.push_back(p);
        }
        GameObject* icon = w.CreateGameObject("Swipe", root->transform());
        icon->SetActive(false);
        screen->_swipeIcon = icon;
        w.EndConstruction();
        h.Step();
    }

    // Starts the screen and taps card i.
    game::PaperTear* Choose(size_t i = 0) {
        screen->InitSelectModel();
        // The last card lands after 0.6 + 3 * 0.2 = 1.2 s, so the wait covers the whole drop.
        h.StepSeconds(1.2f);
        EXPECT_TRUE(screen->IsCheckSelect());
        // Read after the wait and right before the tap, because the cards drift and an older
        // position would miss.
        Vec3 p = cam->WorldToScreenPoint(screen->_listModel[i].Get()->transform()->position());
        h.Tap(p.x, p.y);
        return screen->SelectedPaper();
    }
};

TEST_F(SelectModelTest, CardsDropInThenDriftAndWrap) {
    game::PaperTear* last = screen->_listModel[3].Get();
    EXPECT_FLOAT_EQ(last->transform()->position().y, game::PaperTear::kDropFrom);
    // A card falls for 0.6 s and starts 0.2 s after the one before it, so the fourth is down at
    // 1.2 s.
    h.StepSeconds(0.6f + 3 * 0.2f);
    EXPECT_NEAR(last->transform()->position().y, 0, 1e-3f);
    screen->InitSelectModel();
    h.StepSeconds(1.0f);
    // Measured over exactly one second, so the distance travelled to the left equals the drift
    // speed.
    float x0 = last->transform()->position().x;
    h.StepSeconds(1.0f);
    EXPECT_NEAR(x0 - last->transform()->position().x, game::SelectModel::kDriftSpeed, 0.2f);
    game::PaperTear* first = screen->_listModel[0].Get();
    // The first card starts at x = -6 and drifts left, so a positive x can only mean that it has
    // wrapped round to the right.
    ASSERT_TRUE(h.StepUntil([&] { return first->transform()->position().x > 0; }, 10));
    EXPECT_NEAR(first->transform()->position().x, game::SelectModel::kWrapTo, 0.2f);
    EXPECT_TRUE(first->ShowTutDue());
}

// A finger held on the screen stops the row within 0.2 s, so the card under it stays there
// to be tapped; let go, the row is back to full speed 0.6 s later.
TEST_F(SelectModelTest, AHeldFingerStopsTheRowAndLettingGoRestartsIt) {
    screen->InitSelectModel();
    h.StepSeconds(1.2f);
    game::PaperTear* card = screen->_listModel[1].Get();
    Vec3 at = cam->WorldToScreenPoint(card->transform()->position());
    h.Press(at.x, at.y);
    h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(screen->DriftScale(), 0);
    float x = card->transform()->position().x;
    h.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(card->transform()->position().x, x);
    EXPECT_EQ(screen->SelectedPaper(), nullptr);  // holding is not choosing
    h.Release(at.x, at.y);
    h.Step();
    EXPECT_EQ(screen->SelectedPaper(), card);  // the card is still under the finger
}

TEST_F(SelectModelTest, TheRowPicksUpSpeedAgainOnceTheFingerGoesUpOffTheCards) {
    screen->InitSelectModel();
    h.StepSeconds(1.2f);
    h.Press(5, 5);  // a corner, off every card
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(screen->DriftScale(), 0);
    h.Release(5, 5);
    h.StepSeconds(0.3f);
    EXPECT_GT(screen->DriftScale(), 0.3f);
    EXPECT_LT(screen->DriftScale(), 0.7f);
    h.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(screen->DriftScale(), 1);
    EXPECT_EQ(screen->SelectedPaper(), nullptr);
}

TEST_F(SelectModelTest, TapChoosesAndSavesAtOnce) {
    // Card 1 rather than 0, so that the reset to 0 at the end of the test is visible.
    game::PaperTear* chosen = Choose(1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Index(), 1);
    // Checked before any further wait: the choice is saved with the tap, not when the cards have
    // finished moving.
    EXPECT_EQ(game::UserData::ModelIndex(), chosen->Index());
    EXPECT_FALSE(screen->IsCheckSelect());
    h.StepSeconds(1.1f);
    EXPECT_TRUE(screen->IsCheckDrag());
    Vec3 p = chosen->transform()->position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-3f);
    for (auto& card : screen->_listModel) {
        if (card.Get() == chosen) continue;
        EXPECT_LT(card.Get()->transform()->position().y, -60);
    }
    // Quitting now leaves level 1: the next launch resets the doll and shows the screen again.
    h.ReopenSettings();
    EXPECT_EQ(game::UserData::CurrentLevel(), 1);
    h.world().CreateGameObject("GameManager")->AddComponent<game::GameManager>();
    EXPECT_EQ(game::UserData::ModelIndex(), 0);
}

TEST_F(SelectModelTest, SwipeMustGoMoreThan100PixelsAndStartWhileChecking) {
    Choose();
    // A touch that began before the swipe check is on does not count.
    h.Press(500, 800);
    // The finger stays down while the check turns on. The 200 px move that follows would be far
    // enough, so what rules it out is the moment the touch began.
    h.StepSeconds(1.1f);
    ASSERT_TRUE(screen->IsCheckDrag());
    h.Move(500, 1000);
    h.Step(3);
    h.Release(500, 1000);
    h.Step();
    EXPECT_TRUE(screen->IsCheckDrag());
    // Exactly 100 px is not enough.
    h.Press(500, 800);
    h.Step();
    // The limit is strict: from 800 to 900 is exactly 100 px and leaves the paper whole, while 901
    // in the next swipe tears it.
    h.Move(500, 900);
    h.Step(3);
    h.Release(500, 900);
    h.Step();
    EXPECT_TRUE(screen->IsCheckDrag());
    // 101 px tears.
    h.Press(500, 800);
    h.Step();
    h.Move(500, 901);
    h.Step();
    EXPECT_FALSE(screen->IsCheckDrag());
    game::ModelController* doll = screen->SelectedModel();
    ASSERT_NE(doll, nullptr);
    // The doll leaves its card before the card is hidden, otherwise it would vanish together with
    // its parent.
    EXPECT_EQ(doll->transform()->parent(), nullptr);
    EXPECT_FALSE(screen->SelectedPaper()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pd::test
