// Pop-ups and scene transitions on the fixed clock.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/rewards/RewardsTypes.h"
#include "game/ui/Hud.h"
#include "game/ui/Popup.h"
#include "game/ui/Scene.h"
#include "tests/game/ui/UiFixture.h"

namespace pd::test {
namespace {

using game::Configs;
using game::Popup;

// Opens pop-ups through a HUD built in a stepped world and checks what opening and closing do to
// buttons, flags and the time scale. A typical test opens a view, steps until IsAllowClick turns
// true, closes it by its button or by OnClickHide, then steps again so that the close can play
// out. Checks made with no step after a call pin down what happens inside that call; checks after
// stepping cover the end state. Two table tests need no world at all, and the last test slides a
// hand-built layer in and out.
class PopupTest : public UiFixture {
protected:
    // A game manager that only carries its flags (its boot never starts).
    game::GameManager* MakeGameManager() {
        // The component is added while its object is inactive and is disabled before the object is
        // activated, so at no moment is it both active and enabled.
        GameObject* g = h->world().CreateGameObject("GameManager");
        g->SetActive(false);
        auto* gm = g->AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        g->SetActive(true);
        return gm;
    }
    // Counts log lines that contain "vibrate", a line once however often the word occurs in it.
    // The count covers the whole log, so a test clears the log before the action it measures.
    int Vibrations() const {
        int n = 0;
        for (auto& l : h->logLines())
            if (l.find("vibrate") != std::string::npos) ++n;
        return n;
    }
    Popup* OpenSettings(game::UIManager* hud) {
        hud->ShowSettingView();
        Popup* p = hud->SettingView.Get();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_NE(p, nullptr);
        // Waits for the opening animation to let clicks through, for at most one second.
        EXPECT_TRUE(h->StepUntil([&] { return p->IsAllowClick; }, 1.0f));
        return p;
    }
};

TEST_F(PopupTest, TwoQuickTapsOnCloseRunOneClose) {
    auto* hud = MakeHud();
    Popup* p = OpenSettings(hud);
    // Drops whatever opening the view logged, so the count below belongs to the close alone.
    h->ClearLog();
    Click(p->btnClose());
    // No step runs between the two clicks, so the second arrives before the close has animated a
    // single frame. One vibration in the log then means one close.
    Click(p->btnClose());
    h->StepSeconds(0.5f);
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(hud->IsShowPopup);
}

TEST_F(PopupTest, APausingPopupStopsGameTimeButAnimatesItself) {
    auto* hud = MakeHud();
    GameObject* mover = h->world().CreateGameObject("Mover");
    // With linear easing, half a second of running game time would carry the mover about half of
    // the way to 10, so time leaking through the pause would show clearly.
    Tweens::MoveX(mover->transform(), 10, 1.0f).SetEase(Ease::Linear);
    hud->ShowSettingView();
    Popup* p = hud->SettingView.Get();
    ASSERT_TRUE(p->isPause());
    float x0 = mover->transform()->position().x;
    h->Step(30);  // half a second of real time; game time stands still
    EXPECT_FLOAT_EQ(mover->transform()->position().x, x0);
    // The pop-up has opened fully during the same 30 frames in which the mover stood still: clicks
    // allowed, panel at full scale, mask at its 0.7 alpha.
    EXPECT_TRUE(p->IsAllowClick);
    EXPECT_NEAR(p->panel()->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(p->mask()->color().a, 0.7f, 1e-3f);
    p->OnClickHide(false);
    // Read before any step, so the time scale has to be restored within OnClickHide and not at the
    // end of the animation.
    EXPECT_EQ(h->world().time().timeScale, 1.0f);  // lifted at the start of the close
    h->StepSeconds(0.5f);
    EXPECT_GT(mover->transform()->position().x, x0);
}

TEST_F(PopupTest, TheConnectionViewKeepsIsShowPopupWhileItIsUp) {
    auto* hud = MakeHud();
    hud->ShowConnectionView();
    // The rating view opens while the connection view is still up, so two pop-ups share the one
    // IsShowPopup flag.
    hud->ShowRateView();
    Popup* rate = hud->RateView.Get();
    ASSERT_TRUE(h->StepUntil([&] { return rate->IsAllowClick; }, 1.0f));
    rate->OnClickHide(false);
    h->StepSeconds(0.5f);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    // Closing the rating view must not clear the flag, since the connection view still holds it.
    // It falls only after the second close below.
    EXPECT_TRUE(hud->IsShowPopup);
    Popup* conn = hud->ConnectionView.Get();
    conn->OnClickHide(false);
    h->StepSeconds(0.5f);
    EXPECT_FALSE(hud->IsShowPopup);
    EXPECT_FALSE(hud->IsBlockConnection());
}

TEST_F(PopupTest, ClosingSettingsInsideTheDollHouseLeavesTheHomeButtonsAlone) {
    auto* gm = MakeGameManager();
    auto* hud = MakeHud();
    gm->IsHome = true;
    // Both flags are set together, so a close that looked at IsHome alone would bring the home
    // buttons back inside the doll house.
    gm->IsShowDollHouse = true;
    Popup* p = OpenSettings(hud);
    EXPECT_FALSE(gm->IsShowMrec);
    EXPECT_FALSE(hud->btnBuild()->activeSelf());
    p->OnClickHide(false);
    // These checks follow OnClickHide without a step, so they describe the state the call itself
    // leaves, while the view is still closing.
    EXPECT_TRUE(p->btnClose()->activeSelf());
    EXPECT_FALSE(hud->btnBuild()->activeSelf());
    EXPECT_FALSE(hud->btnDailyReward()->activeSelf());
    EXPECT_TRUE(gm->IsShowMrec);

    // On the home screen the same close brings the buttons back and hides the close control.
    gm->IsShowDollHouse = false;
    // Lets the first close finish before the view is opened again.
    h->StepSeconds(0.5f);
    p = OpenSettings(hud);
    p->OnClickHide(false);
    EXPECT_FALSE(p->btnClose()->activeSelf());
    EXPECT_TRUE(hud->btnBuild()->activeSelf());
    EXPECT_TRUE(hud->btnDailyReward()->activeSelf());
}

// Each home pop-up gives every home button back when it closes, the battle's and the doll
// house's among them.
TEST_F(PopupTest, ClosingAHomePopupBringsBackTheHomeButtonsButNoneOfFeaturesStillToCome) {
    game::RegisterRewardsTypes();  // the calendar and the collections are the rewards' views
    auto* gm = MakeGameManager();
    gm->IsHome = true;
    auto* hud = MakeHud();
    // Pairs the method that opens a view with the member that refers to it, so one loop body can
    // serve all three views.
    struct Case {
        const char* name;
        void (game::UIManager::*open)();
        Ref<Popup> game::UIManager::*view;
    };
    const Case cases[] = {
        {"settings", &game::UIManager::ShowSettingView, &game::UIManager::SettingView},
        {"daily calendar", &game::UIManager::ShowDailyRewardView, &game::UIManager::DailyRewardView},
        {"collections", &game::UIManager::ShowCollectionView, &game::UIManager::CollectionView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets up the home screen afresh for each row, so no row relies on the buttons the one
        // before it left behind.
        hud->SetHudScreen(game::HudScreen::Home);
        hud->EnableDailyReward(true);
        hud->SetActiveButtonDaily(true);
        hud->ActiveButtonWhenBuildHome(true);
        ASSERT_TRUE(hud->btnNextStory()->activeSelf());
        (hud->*c.open)();
        Popup* p = (hud->*c.view).Get();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(h->StepUntil([&] { return p->IsAllowClick; }, 1.0f));
        Click(p->btnClose());
        // Waits for the view to go inactive instead of a fixed time, so the button checks run
        // after the close has ended.
        ASSERT_TRUE(h->StepUntil([&] { return !p->gameObject()->activeSelf(); }, 1.0f));
        EXPECT_TRUE(hud->btnDailyReward()->activeSelf());
        EXPECT_TRUE(hud->btnNextStory()->activeSelf());
        EXPECT_TRUE(hud->btnBuild()->activeSelf());
        EXPECT_TRUE(hud->btnBattle()->activeSelf());
        // Back belongs to the doll house, so restoring the home buttons must not bring it along.
        EXPECT_FALSE(hud->btnBack()->activeSelf());
    }
}

TEST_F(PopupTest, TheCoinCountersPlusOffersTheFreeCoinGift) {
    game::RegisterRewardsTypes();
    MakeGameManager()->IsHome = true;
    auto* hud = MakeHud();
    // Click emits the Button found on the object it is given, so the coin panel itself has to
    // carry one.
    Click(hud->coinPanel());
    Popup* reward = hud->RewardView.Get();
    // No step follows the click: the gift view has to exist and be active as soon as the handler
    // returns.
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->gameObject()->activeSelf());
}

TEST(HudTable, EachScreenShowsOnlyItsOwnButtons) {
    using game::HudButton;
    using game::HudScreen;
    using game::HudShows;
    // A row holds one button and the expected answer for the three screens, so Skip reads false,
    // true, false: chapter only.
    struct Case {
        HudButton button;
        bool home, chapter, dollHouse;
    };
    // One button a row.
    // clang-format off
    const Case cases[] = {
        {HudButton::Setting, true, true, true},
        {HudButton::Coins, true, true, true},
        {HudButton::DailyReward, true, false, false},
        {HudButton::Collection, true, false, false},
        {HudButton::NextStory, true, false, false},
        {HudButton::Battle, true, false, false},
        {HudButton::Skip, false, true, false},
        {HudButton::Back, false, false, true},
        {HudButton::DollHouse, true, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Prints the button's enum value with a failure, which is how the failing row is found.
        SCOPED_TRACE(static_cast<int>(c.button));
        EXPECT_EQ(HudShows(HudScreen::Home, c.button), c.home);
        EXPECT_EQ(HudShows(HudScreen::Chapter, c.button), c.chapter);
        EXPECT_EQ(HudShows(HudScreen::DollHouse, c.button), c.dollHouse);
    }
}

TEST(SceneSlide, OffsetsFollowTheDirection) {
    using D = Configs::SLIDE_DIRECTION;
    // The exit offset is the start offset negated, because a layer carries on in the same
    // direction: LEFT_TO_RIGHT on a 1080 wide frame enters from -1080 and leaves at 1080.
    struct Case {
        D d;
        Vec2 start, exit;
    } cases[] = {
        {D::LEFT_TO_RIGHT, {-1080, 0}, {1080, 0}},
        {D::RIGHT_TO_LEFT, {1080, 0}, {-1080, 0}},
        {D::DOWN_TO_UP, {0, -1920}, {0, 1920}},
        {D::UP_TO_DOWN, {0, 1920}, {0, -1920}},
    };
    for (auto& c : cases) {
        Vec2 s = game::Scene::SlideStartOffset(c.d, 1080, 1920), e = game::Scene::SlideExitOffset(c.d, 1080, 1920);
        EXPECT_EQ(s.x, c.start.x);
        EXPECT_EQ(s.y, c.start.y);
        EXPECT_EQ(e.x, c.exit.x);
        EXPECT_EQ(e.y, c.exit.y);
    }
}

TEST_F(PopupTest, ASlideFromBelowStartsOneHeightDownAndLeavesOneHeightUp) {
    auto* hud = MakeHud();
    GameObject* layer = h->world().CreateGameObject("Layer", hud->popupLayer());
    auto* rt = layer->AddComponent<RectTransform>();
    // Anchors from 0 to 1 with a zero size delta stretch the layer over its whole parent, so its
    // height follows the parent's.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    GameObject* content = h->world().CreateGameObject("Content", layer->transform());
    content->AddComponent<RectTransform>();
    content->AddComponent<CanvasGroup>();
    auto* scene = layer->AddComponent<game::Scene>();
    h->Step();
    // Brings the layout up to date before the slide, which needs the frame's height.
    ui->UpdateCanvases();
    scene->SlideShow(Configs::SLIDE_DIRECTION::DOWN_TO_UP);
    float H = scene->frameHeight();
    ASSERT_GT(H, 0);
    // Read before any step: SlideShow has to place the layer at its start offset at once.
    EXPECT_NEAR(layer->transform()->localPosition().y, -H, 1e-3f);
    h->StepSeconds(0.7f);
    EXPECT_NEAR(layer->transform()->localPosition().y, 0, 1e-3f);
    EXPECT_TRUE(scene->isAllowClick());
    float endY = 0;
    bool done = false;
    // The layer is destroyed when it has hidden. A Ref reads as null after that, where the raw
    // pointer would dangle.
    Ref<GameObject> ref(layer);
    scene->SlideHide([&] {
        // The final position is taken inside the callback, while the layer still exists; after the
        // steps below there is nothing left to ask.
        endY = ref.Get()->transform()->localPosition().y;
        done = true;
    });
    h->StepSeconds(0.7f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(endY, H, 1e-3f);
    EXPECT_EQ(ref.Get(), nullptr);  // a hidden layer is gone
}

}  // namespace
}  // namespace pd::test
