// The HUD: tap feedback, toasts, the chapter skip, view guards and the doll house.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/hooks/DollHouseHooks.h"
#include "game/core/hooks/EffectsHooks.h"
#include "game/core/hooks/StoryUiHooks.h"
#include "game/localization/Localization.h"
#include "game/ui/CameraController.h"
#include "game/ui/Popup.h"
#include "game/ui/Toast.h"
#include "tests/game/ui/UiFixture.h"

namespace pd::test {
namespace {

using game::UserData;

// Exercises the HUD through its own methods and a simulated pointer, then reads back its buttons,
// the objects it made and the analytics events it sent. FakeStory stands in for the story, doll
// house and effects sides: it offers itself as all three services in Awake, counts the calls that
// reach it and withdraws in OnDestroy. Tests that need another frame length or screen size call
// Boot again, which tears down the world SetUp made, so the HUD has to be created after that call.
struct FakeStory : Component, game::StoryUiHooks, game::DollHouseHooks, game::EffectsHooks {
    PD_COMPONENT(FakeStory)
public:
    void OnSelectStory() override { ++selected; }
    void OnEnterBattle() override {}
    void SetIsSkip(bool s) override { isSkip = s; }
    void LoadStoryDiary() override { ++diary; }
    void PrepareNextStory() override {}
    void UnlockIndexRoom(int) override {}
    void UnlockRoom() override { ++unlockRoom; }
    void ActiveTut(bool) override { ++tut; }
    void InitData() override {}
    // Gives the rooms easily traced levels: room 1 opens at level 3, room 2 at level 6.
    std::optional<int> RoomOpenLevel(int i) const override { return i * 3; }
    void SetDollInRoom(int, std::shared_ptr<Sprite>) override {}
    void ScaleItemWWhenClick(const std::string&) override {}
    void StopEff() override { ++effectsStopped; }
    int selected = 0, diary = 0, tut = 0, unlockRoom = 0, effectsStopped = 0;
    bool isSkip = false;

protected:
    void Awake() override {
        world().services().Provide<game::StoryUiHooks>(this);
        world().services().Provide<game::DollHouseHooks>(this);
        world().services().Provide<game::EffectsHooks>(this);
    }
    void OnDestroy() override {
        // Mirrors Awake service by service. One left out would stay registered after this
        // component is gone.
        world().services().Withdraw<game::StoryUiHooks>(this);
        world().services().Withdraw<game::DollHouseHooks>(this);
        world().services().Withdraw<game::EffectsHooks>(this);
    }
};

class UIManagerTest : public UiFixture {
protected:
    // Looks at the HUD's direct children only, and skips an effect that has been destroyed but is
    // still listed.
    int CountEffects(game::UIManager* hud) {
        int n = 0;
        for (Transform* c : hud->transform()->children())
            if (c->gameObject()->name() == "ClickEffect" && c->gameObject()->IsAlive()) ++n;
        return n;
    }
    int Toasts() { return static_cast<int>(h->world().FindObjectsOfType<game::Toast>().size()); }
    // Holds the pointer for `frames` frames (the press frame counts) and releases.
    void Hold(int frames) {
        h->Press(540, 960);
        h->Step(frames);
        h->Release(540, 960);
        // The release is set after the last held frame, so it takes one more step for the HUD to
        // react to it.
        h->Step();
    }
};

TEST_F(UIManagerTest, ATapShorterThanTheHoldThresholdLeavesAnEffect) {
    HarnessOptions o;
    // Frames of 0.01 s make 19 of them last 0.19 s, just below the 0.2 s threshold.
    o.fixedDt = 0.01f;
    Boot(o);
    auto* hud = MakeHud();
    // Tap feedback stays off until this call, as TapFeedbackWaitsForTheBoot shows.
    hud->SetEnable(true);
    Hold(19);  // 0.19 s
    EXPECT_EQ(CountEffects(hud), 1);
}

TEST_F(UIManagerTest, AHoldOfTheThresholdOrLongerLeavesNothing) {
    HarnessOptions o;
    o.fixedDt = 0.05f;
    Boot(o);
    auto* hud = MakeHud();
    hud->SetEnable(true);
    // Four frames of 0.05 s reach exactly 0.2 s, which already counts as a hold: the limit itself
    // is excluded from taps.
    Hold(4);  // 0.2 s
    EXPECT_EQ(CountEffects(hud), 0);
    // A shorter press on the same HUD does leave an effect, so the zero above came from the length
    // of the hold and not from feedback being off.
    Hold(3);  // 0.15 s
    EXPECT_EQ(CountEffects(hud), 1);
}

TEST_F(UIManagerTest, TapFeedbackWaitsForTheBoot) {
    auto* hud = MakeHud();
    // Two default frames are about 0.03 s, short enough for a tap, so the missing SetEnable call
    // is what keeps the effect away.
    Hold(2);
    EXPECT_EQ(CountEffects(hud), 0);
}

TEST_F(UIManagerTest, ASecondToastWithinTheGateIsDropped) {
    auto* hud = MakeHud();
    hud->ShowToast("one");
    h->StepSeconds(0.3f);
    hud->ShowToast("two");
    h->Step();
    EXPECT_EQ(Toasts(), 1);
    // By now about 0.67 s have passed since the first toast, so the gate is open again. The first
    // toast is still alive, hence a count of two.
    h->StepSeconds(0.35f);
    hud->ShowToast("three");
    h->Step();
    EXPECT_EQ(Toasts(), 2);
}

TEST_F(UIManagerTest, ShowSettingViewTwiceOpensItOnce) {
    auto* hud = MakeHud();
    hud->ShowSettingView();
    game::Popup* v = hud->SettingView.Get();
    ASSERT_NE(v, nullptr);
    h->Step(12);  // the settings view pauses game time
    float scale = v->panel()->transform()->localScale().x;
    hud->ShowSettingView();  // would reset the spring-in to scale 0
    // No step runs between the two readings, so they must match exactly; a second opening would
    // show at once as a scale of 0.
    EXPECT_EQ(v->panel()->transform()->localScale().x, scale);
    // One child in the layer shows that the second call made no further copy of the view.
    EXPECT_EQ(hud->popupLayer()->childCount(), 1);
}

TEST_F(UIManagerTest, EnablingTheDailyRewardWhileBlockedChangesNothing) {
    auto* hud = MakeHud();
    hud->ShowConnectionView();
    EXPECT_FALSE(hud->btnDailyReward()->activeSelf());
    hud->EnableDailyReward(true);
    EXPECT_FALSE(hud->btnDailyReward()->activeSelf());
    hud->ShowDailyRewardView();
    // The reference stays empty: the request is refused before any view is made, not made and then
    // hidden.
    EXPECT_FALSE(hud->DailyRewardView.Get());
}

TEST_F(UIManagerTest, SkipRules) {
    auto* hud = MakeHud();
    hud->SetHudScreen(game::HudScreen::Chapter);  // the skip button belongs to a chapter
    GameObject* g = h->world().CreateGameObject("Story");
    auto* story = g->AddComponent<FakeStory>();
    std::vector<std::string> events;
    // The recorder refers to a local vector. The fixture's Shutdown resets the fake ads, so it
    // does not outlive the test.
    ads()->analytics = [&](const std::string& e) { events.push_back(e); };

    // The fake's remote answer reads this member whenever it is asked, so changing it is enough to
    // steer the next call.
    remoteSkip = false;
    hud->ActiveButtonSkipStory(true);
    EXPECT_FALSE(hud->btnSkip()->activeSelf());

    remoteSkip = true;
    hud->ActiveButtonSkipStory(true);
    EXPECT_TRUE(hud->btnSkip()->activeSelf());
    EXPECT_FALSE(hud->iconAds()->activeSelf());
    hud->SetActiveButtonDaily(true);
    hud->OnCLickSkipStory();  // the first skip is free
    EXPECT_TRUE(story->isSkip);
    EXPECT_EQ(story->diary, 1);
    // A skip also stops running effects, through the third service FakeStory provides.
    EXPECT_EQ(story->effectsStopped, 1);
    EXPECT_TRUE(UserData::FirstClickSkip());
    EXPECT_FALSE(hud->btnSkip()->activeSelf());
    EXPECT_FALSE(hud->btnNextStory()->activeSelf());
    EXPECT_EQ(events, std::vector<std::string>{"Skip_story_1"});

    // The free skip is used up, so the button now returns with the ad icon.
    hud->ActiveButtonSkipStory(true);
    EXPECT_TRUE(hud->iconAds()->activeSelf());
    bool answer = false;
    // Answers at once with the current value of answer, held by reference, so the test can turn a
    // refusal into a reward without replacing the handler.
    ads()->rewarded = [&](std::function<void(bool)> cb) { cb(answer); };
    hud->OnCLickSkipStory();
    // A refused ad changes nothing: no diary is loaded and the button stays for another try.
    EXPECT_EQ(story->diary, 1);
    EXPECT_TRUE(hud->btnSkip()->activeSelf());
    answer = true;
    hud->OnCLickSkipStory();
    EXPECT_EQ(story->diary, 2);
    // The later skips happened on the same level, so the list still holds just the event of the
    // first.
    EXPECT_EQ(events.size(), 1u);  // once per level
}

TEST_F(UIManagerTest, ASecondDollHouseEntryStartsNoTutorialAndLogsNothing) {
    TypeBuilder<FakeStory>("FakeStory");
    auto* hud = MakeHud();
    GameObject* camGo = h->world().CreateGameObject("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->AddComponent<game::CameraController>();
    GameObject* g = h->world().CreateGameObject("House");
    auto* house = g->AddComponent<FakeStory>();
    h->Step();
    std::vector<std::string> events;
    ads()->analytics = [&](const std::string& e) { events.push_back(e); };

    hud->OnCLickBuildHome();
    EXPECT_TRUE(hud->btnBack()->activeSelf());
    EXPECT_FALSE(hud->coinPanel()->activeSelf());
    // Gives the camera time to arrive at the doll house, which the check below expects at x = 40.
    h->StepSeconds(1.1f);
    EXPECT_EQ(house->tut, 1);
    EXPECT_TRUE(hud->txtTab()->activeSelf());
    EXPECT_NEAR(camGo->transform()->position().x, 40, 1e-3f);
    EXPECT_EQ(UserData::LevelUnLockNextRoom(), 3);  // room 1 opens at level 3 here

    hud->OnClickBack();
    EXPECT_FALSE(hud->txtTab()->activeSelf());
    EXPECT_TRUE(hud->coinPanel()->activeSelf());
    h->StepSeconds(1.1f);
    hud->OnCLickBuildHome();
    h->StepSeconds(1.1f);
    // The tutorial ran on the first entry only, while UnlockRoom has been called on both, so the
    // counters read 1 and 2.
    EXPECT_EQ(house->tut, 1);
    EXPECT_EQ(house->unlockRoom, 2);
    EXPECT_EQ(events, std::vector<std::string>{"Dollhouse_tap"});
}

// The doll-house button's tutorial, shown on the home diary at level 3, never follows the
// player into a chapter they open instead: its mask would lie over the dressing.
TEST_F(UIManagerTest, TheDollHouseTutorialGoesWhenAChapterOpensInstead) {
    TypeBuilder<FakeStory>("FakeStory");
    auto* hud = MakeHud();
    auto* story = h->world().CreateGameObject("Story")->AddComponent<FakeStory>();
    h->Step();
    UserData::SetCurrentLevel(3);
    hud->CheckTutClickDollHouse();
    // The mask and the hand have to be up first, or finding them gone at the end would prove
    // nothing.
    ASSERT_TRUE(hud->mask()->activeSelf());
    ASSERT_TRUE(hud->handTut()->activeSelf());
    hud->OnClickNextStory();
    EXPECT_EQ(story->selected, 1);
    // Checked with no step in between, so both must be gone by the time the chapter is selected.
    EXPECT_FALSE(hud->mask()->activeSelf());
    EXPECT_FALSE(hud->handTut()->activeSelf());
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

TEST_F(UIManagerTest, SwitchingTheLanguageInSettingsChangesEveryVisibleTextAtOnce) {
    auto* hud = MakeHud();
    // Shows the Next button as well, so the test covers a text on the HUD outside the pop-up.
    hud->SetActiveButtonDaily(true);
    hud->ShowSettingView();
    game::Popup* v = hud->SettingView.Get();
    ASSERT_NE(v, nullptr);
    // These paths follow the object names in the view's template, so renaming a node there breaks
    // the lookup.
    Text* title = v->transform()->Find("Panel/Ribbon/Title")->gameObject()->GetComponent<Text>();
    Text* music = v->transform()->Find("Panel/Music/Label")->gameObject()->GetComponent<Text>();
    Text* next = hud->btnNextStory()->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_EQ(next->text(), "Next");
    GameObject* language = v->transform()->Find("Panel/Language/Switch")->gameObject();
    Click(language);
    EXPECT_EQ(UserData::LanguageId(), 1);
    // No step follows the click: the texts and fonts have to change inside the handler, without
    // the view being reopened.
    EXPECT_EQ(title->text(), "Cài đặt");
    EXPECT_EQ(music->text(), "Nhạc nền");
    EXPECT_EQ(next->text(), "Tiếp");
    auto* loc = game::Localization::Instance();
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(title->font(), loc->GetFont(true));
    EXPECT_EQ(music->font(), loc->GetFont(true));
    EXPECT_TRUE(v->transform()->Find("Panel/Language/Switch/Off")->gameObject()->activeSelf());
    // The same control switches back, so it toggles between the two languages.
    Click(language);
    EXPECT_EQ(title->text(), "Settings");
}

TEST_F(UIManagerTest, OnAWideWindowTheHudKeepsToThePortraitColumn) {
    // The third value is the expected column width as a share of the screen. At 1080x1000 it is
    // 562.5 / 1080, about 0.521, which puts the anchors near 0.240 and 0.760. At 432x960 the
    // column would be 540 wide, more than the screen, so it fills the width and the anchors are 0
    // and 1.
    for (auto [w, ht, column] : {std::tuple{1080, 1000, 0.5625f * 1000 / 1080}, std::tuple{432, 960, 1.0f}}) {
        HarnessOptions o;
        o.screenWidth = w;
        o.screenHeight = ht;
        Boot(o);
        auto* hud = MakeHud();
        h->Step();
        GameObject* coins = hud->transform()->Find("HUD/CoinPanel")->gameObject();
        // The anchors belong to the coin panel's parent, the object that confines the HUD's
        // contents to the column.
        RectTransform* rt = RectTransform::Of(coins->transform()->parent()->gameObject());
        EXPECT_NEAR(rt->anchorMin().x, 0.5f - column / 2, 1e-4f) << w << "x" << ht;
        EXPECT_NEAR(rt->anchorMax().x, 0.5f + column / 2, 1e-4f) << w << "x" << ht;
    }
}

TEST_F(UIManagerTest, EverySplashContinuationRunsOnceEvenWhenAFadeIsInterrupted) {
    auto* hud = MakeHud();
    int a = 0, b = 0, c = 0;
    hud->ShowSplash(true, [&] { ++a; });
    h->StepSeconds(0.2f);
    hud->ShowSplash(false, [&] { ++b; });  // during the fade-in
    // The interrupted continuation runs inside the second ShowSplash call, before any step. It is
    // neither dropped nor put off.
    EXPECT_EQ(a, 1);
    // The fade-out has had no frame yet when it is interrupted, and its continuation must still
    // run.
    hud->ShowSplash(true, [&] { ++c; });  // during the fade-out, at once
    h->StepSeconds(1.0f);
    // Counted again after all fades have ended, to catch a continuation that runs a second time.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    // A continuation that asks for the next fade, interrupted by a third request.
    int d = 0, e = 0, f = 0;
    hud->ShowSplash(true, [&] {
        ++d;
        // This request comes from inside a continuation, so ShowSplash is entered again while it
        // is still handling another fade. The nested continuation must not be lost, nor push out
        // the one from the third request: all three counters end at 1.
        hud->ShowSplash(false, [&] { ++e; });
    });
    h->StepSeconds(0.1f);
    hud->ShowSplash(true, [&] { ++f; });
    h->StepSeconds(1.0f);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(f, 1);
}

}  // namespace
}  // namespace pd::test
