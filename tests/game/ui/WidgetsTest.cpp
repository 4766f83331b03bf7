// The small widgets and views: counting text, press lock-out, toasts, rating, unlock, retry.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimateButton.h"
#include "game/ui/AnimateText.h"
#include "game/ui/ConnectionView.h"
#include "game/ui/Popup.h"
#include "game/ui/RateView.h"
#include "game/ui/Toast.h"
#include "game/ui/UnlockView.h"
#include "tests/game/ui/UiFixture.h"

namespace pd::test {
namespace {

using game::AnimateText;

class WidgetsTest : public UiFixture {};

// The minus sign stays outside the grouping, so -4500 gives "-4,500". The optional second argument
// replaces the comma between groups.
TEST(AnimateTextFormat, GroupsByThousandsAndShowsZero) {
    EXPECT_EQ(AnimateText::Format(0), "0");
    EXPECT_EQ(AnimateText::Format(7), "7");
    EXPECT_EQ(AnimateText::Format(1234), "1,234");
    EXPECT_EQ(AnimateText::Format(1000000), "1,000,000");
    EXPECT_EQ(AnimateText::Format(-4500), "-4,500");
    EXPECT_EQ(AnimateText::Format(1234567, "."), "1.234.567");
}

// The language is a boot option of the device, so Boot has to run before the HUD is made.
TEST_F(WidgetsTest, TheCoinNumberUsesTheDevicesDigitSeparator) {
    HarnessOptions o;
    o.lang = "vi";
    Boot(o);
    auto* hud = MakeHud();
    hud->EnableTextCoin(true);
    // With false the number is set without counting; the label is read with no frame in between.
    hud->textCoin()->SetText(12500, false);
    EXPECT_EQ(hud->textCoin()->GetComponent<Text>()->text(), "12.500");
}

TEST_F(WidgetsTest, AButtonSquashesUnderTheFingerAndSwellsOnRelease) {
    auto* hud = MakeHud();
    hud->SetActiveButtonDaily(true);
    h->Step();
    GameObject* button = hud->btnNextStory();
    // The resting scale is measured, not assumed to be 1, and each later check is relative to it.
    float rest = button->transform()->localScale().x;
    Vec2 p = ScreenCentre(button);
    h->Press(p.x, p.y);
    // Three frames at 1/60 s: enough for the squash to pass a tenth, and the button is still held.
    h->StepSeconds(0.05f);
    EXPECT_LT(button->transform()->localScale().x, rest - 0.1f);
    h->StepSeconds(0.3f);
    h->Release(p.x, p.y);
    h->StepSeconds(0.05f);
    EXPECT_GT(button->transform()->localScale().x, rest + 0.1f);
    h->StepSeconds(0.3f);
    // The scale must come back to the resting value itself; a small remainder would add up over
    // many presses.
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, rest);
}

TEST_F(WidgetsTest, CountingEndsOnTheTargetAndNeverPassesIt) {
    auto* hud = MakeHud();
    AnimateText* t = hud->textCoin();
    Text* label = t->GetComponent<Text>();
    hud->EnableTextCoin(true);
    t->SetText(0, false);
    EXPECT_EQ(label->text(), "0");
    t->SetText(1234, true);
    // 1.1 s is 66 frames, by which time the count from 0 to 1234 has to be over, in the label as
    // well as in currentValue.
    h->StepSeconds(1.1f);
    EXPECT_EQ(label->text(), "1,234");
    EXPECT_EQ(t->currentValue(), 1234);

    // Counting down is sampled on every frame, because an overshoot could be corrected before the
    // end. A dip to 49 on any of the 80 frames would stay in lowest and fail the test.
    t->SetText(100, false);
    t->SetText(50, true);
    int lowest = 100;
    for (int i = 0; i < 80; ++i) {
        h->Step();
        lowest = std::min(lowest, t->currentValue());
    }
    EXPECT_EQ(lowest, 50);
    EXPECT_EQ(label->text(), "50");
}

TEST_F(WidgetsTest, TwoTapsWithinTheLockOutActOnce) {
    auto* hud = MakeHud();
    // Without a story controller the next-chapter button does nothing else.
    GameObject* settings = hud->btnNextStory();
    hud->SetActiveButtonDaily(true);
    h->Step();
    int clicks = 0;
    // This listener counts the clicks that get through, whatever else the button does.
    settings->GetComponent<Button>()->onClick().Connect([&] { ++clicks; });
    auto* anim = settings->GetComponent<game::AnimateButton>();
    ASSERT_NE(anim, nullptr);
    TapOn(settings);
    ASSERT_EQ(clicks, 1);
    // The lock-out shows as the AnimateButton being disabled; the second tap lands in that time
    // and must not reach onClick.
    EXPECT_FALSE(anim->isEnabled());
    TapOn(settings);
    EXPECT_EQ(clicks, 1);
    h->StepSeconds(0.4f);  // past the 0.3 s lock-out
    EXPECT_TRUE(anim->isEnabled());
}

TEST_F(WidgetsTest, EachToastSaysItsOwnMessageInThePlayersLanguage) {
    auto* hud = MakeHud();
    struct Case {
        int language;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {1, "No Ads Available!", "Hiện chưa có quảng cáo!"},
        {1, "No internet connection! Please try again", "Không có kết nối mạng! Vui lòng thử lại"},
        {1, "Progress could not be saved", "Không thể lưu tiến trình"},
        // A message already in the language (a collection's own line) shows as it came.
        {1, "Bộ sưu tập này sẽ mở ở chương 5", "Bộ sưu tập này sẽ mở ở chương 5"},
        {0, "No Ads Available!", "No Ads Available!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The language is set before the toast is shown, since it decides which of the two labels
        // carries the message: textVN for 1, text for 0.
        game::UserData::SetLanguageId(c.language);
        hud->ShowToast(c.message);
        h->Step();
        auto* toast = h->world().FindObjectOfType<game::Toast>();
        ASSERT_NE(toast, nullptr);
        Text* label = c.language == 1 ? toast->textVN() : toast->text();
        EXPECT_TRUE(label->gameObject()->activeSelf());
        EXPECT_EQ(label->text(), c.shown);
        // Waiting until the toast is gone also keeps the cases apart: FindObjectOfType in the next
        // turn could otherwise return the old toast.
        h->StepSeconds(3.2f);
        EXPECT_EQ(h->world().FindObjectOfType<game::Toast>(), nullptr);  // gone at 3.1 s
    }
}

TEST_F(WidgetsTest, ThreeStarsCloseFiveStarsOpenTheStore) {
    auto* hud = MakeHud();
    std::string url;
    // Catches the address instead of opening it, and reports success to the caller.
    h->device().SetUrlOpener([&](const std::string& u) {
        url = u;
        return true;
    });
    // Stars are counted from zero: 2 is the third star and 4 the fifth.
    for (int star : {2, 4}) {
        url.clear();
        hud->ShowRateView();
        auto* rate = dynamic_cast<game::RateView*>(hud->RateView.Get());
        ASSERT_NE(rate, nullptr);
        // Waits until the popup takes clicks, so that the star click is not made too early; the
        // budget of one second ends the test if that never happens.
        ASSERT_TRUE(h->StepUntil([&] { return rate->IsAllowClick; }, 1.0f));
        // Cleared in each turn so that the 1 read below comes from this click and not from the
        // turn before.
        game::UserData::SetInt("IsRated", 0);
        rate->OnClickStars(star);
        h->StepSeconds(0.5f);
        EXPECT_FALSE(rate->gameObject()->activeSelf()) << star;
        EXPECT_EQ(game::UserData::GetInt("IsRated", 0), 1) << star;
        bool opened = !url.empty();
        EXPECT_EQ(opened, star == 4) << star;
        if (opened) {
            // rfind with position 0 can match only at the start, so this checks the prefix and
            // leaves the id after it open.
            EXPECT_EQ(url.rfind("market://details?id=", 0), 0u);
        }
    }
}

TEST_F(WidgetsTest, AFailedRewardedAdKeepsTheUnlockViewOpen) {
    auto* hud = MakeHud();
    bool answer = false;
    // The fake ad replies at once with the value answer has at that moment. Since answer is
    // captured by reference, setting it to true below changes the reply of the next ad.
    ads()->rewarded = [&](std::function<void(bool)> cb) { cb(answer); };
    int unlocked = 0;
    hud->ShowUnlockView(nullptr, [&] { ++unlocked; });
    auto* view = dynamic_cast<game::UnlockView*>(hud->UnlockView.Get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(h->StepUntil([&] { return view->IsAllowClick; }, 1.0f));
    view->OnClickReward();
    h->StepSeconds(0.5f);
    EXPECT_EQ(unlocked, 0);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    answer = true;
    // The same view is used again: a failed ad must leave it able to ask for another one.
    view->OnClickReward();
    h->StepSeconds(0.5f);
    EXPECT_EQ(unlocked, 1);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

class OfflineWidgetsTest : public UiFixture {
protected:
    // Being offline is a boot option of the device, so the fixture boots with it before any test
    // body runs.
    void SetUp() override {
        HarnessOptions o;
        o.offline = true;
        Boot(o);
    }
};

TEST_F(OfflineWidgetsTest, RetryWhileOfflineToastsAndStays) {
    auto* hud = MakeHud();
    hud->ShowConnectionView();
    auto* view = dynamic_cast<game::ConnectionView*>(hud->ConnectionView.Get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(h->StepUntil([&] { return view->IsAllowClick; }, 1.0f));
    view->OnClickRetry();
    h->Step();
    auto* toast = h->world().FindObjectOfType<game::Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text()->text(), game::ConnectionView::kNoInternet);
    // Half a second is the time the other tests give a popup to close, so one that had begun to
    // hide would be inactive by now.
    h->StepSeconds(0.5f);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_TRUE(hud->IsBlockConnection());
}

}  // namespace
}  // namespace pd::test
