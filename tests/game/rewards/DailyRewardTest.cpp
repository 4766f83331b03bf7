// The calendar's day rule, what a claim stores and logs, and the view's states.
#include "tests/game/rewards/RewardsFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/core/Configs.h"
#include "game/core/Utils.h"

namespace pd::test {
namespace {

using game::DailyRewardView;
using game::UserData;
using game::Utils;
using State = game::Configs::DAILY_BONUS_STATE;

class DailyRewardTest : public RewardsTest {
protected:
    // Opens the view (made once, kept) and lets its first frame build the cells.
    DailyRewardView* Open() {
        if (!view) view = Make<DailyRewardView>("Views/DailyRewardView");
        if (!view) return nullptr;
        view->gameObject()->SetActive(true);
        view->OnShow();
        h.StepSeconds(0.5f);
        return view;
    }
    // Closes the view after a claim: 1.5 s of game time, then the closing spring.
    void WaitClosed() {
        ASSERT_TRUE(h.StepUntil([&] { return !view->gameObject()->activeSelf(); }, 3.0f));
    }

    DailyRewardView* view = nullptr;
};

TEST_F(DailyRewardTest, FirstDayIsDueAndItsClaimStoresEverythingOnceAndClosesAfterItsWait) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(view->isInit());
    ASSERT_EQ(view->items().size(), 14u);
    EXPECT_TRUE(Shown(view->btnClaim()));
    EXPECT_FALSE(Shown(view->btnSkip()));
    EXPECT_FALSE(Shown(view->textComeBack()));
    EXPECT_EQ(view->upcoming(), view->items()[0].Get());
    EXPECT_TRUE(Shown(view->upcoming()->iconNext()));

    // Day 1 is a gift: it unlocks its collection and lights the notice; no coins. The cell
    // shows the collection's own picture, and the claim says what was won.
    const std::string key = view->upcoming()->data().KeyUnlocked();
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(view->upcoming()->data()._preview, Resources::Load<Sprite>(h.world(), "Art/wardrobe/fairy/hair_icon"));
    auto* ui = h.world().CreateGameObject("Ui")->AddComponent<FakeUi>();
    view->OnClickClaim(false);
    EXPECT_EQ(ui->lastToast, "Fairy Dream is now in your fashion book!");
    view->OnClickClaim(false);  // a second tap in the same frame pays nothing more
    EXPECT_EQ(UserData::DailyRewardCount(), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey(key));
    EXPECT_TRUE(UserData::CheckUniqueKey("IsReceivedFirstReward"));
    EXPECT_TRUE(UserData::IsNotifyNewCollection());
    EXPECT_EQ(UserData::Coin(), 0);
    EXPECT_EQ(UserData::TimeDailyReward(), Utils::FormatTimeStamp(clock->now));
    EXPECT_EQ(events, (std::vector<std::string>{"Daily_claim_day_1"}));
    EXPECT_EQ(view->items()[0].Get()->state(), State::CLAIMED);
    EXPECT_FALSE(Shown(view->btnClaim()));
    EXPECT_FALSE(Shown(view->btnSkip()));

    // It refuses to close during its wait, then closes by itself.
    view->OnClickHide(false);
    h.StepSeconds(1.3f);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    WaitClosed();
}

TEST_F(DailyRewardTest, SameDayOffersTheAdAndTheNextDayTheClaimAcrossAMonthEnd) {
    UserData::SetDailyRewardCount(1);
    UserData::SetTimeDailyReward(Utils::FormatTimeStamp(clock->now));  // 31 January
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Shown(view->btnClaim()));
    EXPECT_TRUE(Shown(view->btnSkip()));
    EXPECT_TRUE(Shown(view->textComeBack()));
    EXPECT_EQ(view->upcoming(), view->items()[1].Get());

    // A plain claim is refused while nothing is due; a failed ad pays nothing.
    view->OnClickClaim(false);
    adResult = false;
    view->OnClickSkip();
    EXPECT_EQ(UserData::DailyRewardCount(), 1);
    EXPECT_TRUE(events.empty());

    // A watched ad brings day 2 forward: exactly its coins, logged as the ad claim.
    adResult = true;
    int value = view->upcoming()->data().Value();
    ASSERT_GT(value, 0);
    view->OnClickSkip();
    EXPECT_EQ(UserData::DailyRewardCount(), 2);
    EXPECT_EQ(UserData::Coin(), value);
    EXPECT_EQ(events, (std::vector<std::string>{"Daily_reward_day_2"}));
    WaitClosed();

    // Reopened the same day: the ad again. On 1 February: the claim.
    Open();
    EXPECT_TRUE(Shown(view->btnSkip()));
    EXPECT_FALSE(Shown(view->btnClaim()));
    EXPECT_EQ(view->upcoming(), view->items()[2].Get());
    view->OnClickHide(false);
    WaitClosed();
    clock->now = {2026, 2, 1, 0, 0, 5};
    Open();
    EXPECT_TRUE(Shown(view->btnClaim()));
    EXPECT_FALSE(Shown(view->btnSkip()));
    EXPECT_FALSE(Shown(view->textComeBack()));
}

TEST_F(DailyRewardTest, AClockPutBackADayDoesNotPayTheSameDayAgain) {
    UserData::SetDailyRewardCount(3);
    UserData::SetTimeDailyReward(Utils::FormatTimeStamp(clock->now));
    clock->now = {2026, 1, 30, 10, 0, 0};
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Shown(view->btnClaim()));
    view->OnClickClaim(false);
    EXPECT_EQ(UserData::DailyRewardCount(), 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(DailyRewardTest, AllReceivedShowsOnlyItsNoticeAlsoForADamagedCount) {
    for (int count : {14, 99}) {
        SCOPED_TRACE(count);
        UserData::SetDailyRewardCount(count);
        UserData::SetTimeDailyReward("01/01/2020 10:00:00");
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Shown(view->textAllReceived()));
        EXPECT_FALSE(Shown(view->btnClaim()));
        EXPECT_FALSE(Shown(view->btnSkip()));
        EXPECT_FALSE(Shown(view->textComeBack()));
        EXPECT_EQ(view->upcoming(), nullptr);
        for (const auto& cell : view->items()) EXPECT_EQ(cell.Get()->state(), State::CLAIMED);
        view->OnClickClaim(true);
        EXPECT_EQ(UserData::DailyRewardCount(), count);
        view->OnClickHide(false);
        WaitClosed();
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(DailyRewardTest, TheCalendarIsFourteenDaysRisingWithFourGiftsThatEachUnlockACollection) {
    ASSERT_TRUE(Open());
    int gifts = 0, lastCoins = 0;
    std::vector<std::string> keys;
    for (const auto& cell : view->items()) {
        const game::DailyRewardSO& d = cell.Get()->data();
        if (d.IsCoin()) {
            EXPECT_GT(d.Value(), lastCoins) << cell.Get()->index();
            lastCoins = d.Value();
        } else {
            ++gifts;
            EXPECT_EQ(d.KeyUnlocked(), "CollectionData" + std::to_string(keys.size()));
            keys.push_back(d.KeyUnlocked());
        }
    }
    EXPECT_GE(gifts, 4);
}

}  // namespace
}  // namespace pd::test
