// What the coin-reward pop-up pays for each button, with the ad watched or not.
#include "tests/game/rewards/RewardsFixture.h"

#include "game/rewards/RewardView.h"

namespace pd::test {
namespace {

using game::RewardView;
using game::UserData;

// Runs one table of button presses against the reward pop-up, every row with a new view and the
// balance put back to 1000. The rows differ in layout, button and ad result, and the same checks
// follow for all of them.
class RewardViewTest : public RewardsTest {};

TEST_F(RewardViewTest, EachLayoutPaysItsAmountOnceAndOnlyAfterAnAdWhereOneIsAsked) {
    enum Action { Plain, Twice, Free, Close };
    struct Row {
        const char* what;
        int type;
        Action action;
        bool ad;
        // Coins added to the starting 1000, totalled over both taps.
        int paid;
        int ads;
    };
    const std::vector<Row> rows = {
        {"battle, plain claim", 1, Plain, true, 100, 0},
        {"battle, claim twice after an ad", 1, Twice, true, 200, 1},
        {"battle, claim twice, the ad fails", 1, Twice, false, 0, 2},
        {"free, after an ad", 0, Free, true, 50, 1},
        {"free, the ad fails", 0, Free, false, 0, 2},
        {"battle, closed", 1, Close, true, 0, 0},
        {"free, closed", 0, Close, true, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The fixture is set up once for the whole table, so balance, ad counter and ad result
        // must be reset in each row.
        UserData::SetCoin(1000);
        adRequests = 0;
        adResult = r.ad;
        RewardView* v = Make<RewardView>("Views/RewardView");
        // A null view ends the whole test here, not just this row.
        ASSERT_TRUE(v);
        v->SetType(r.type);
        h.StepSeconds(0.5f);
        EXPECT_EQ(Shown(v->layout(1)), r.type != 0);
        EXPECT_EQ(Shown(v->layout(0)), r.type == 0);
        for (int tap = 0; tap < 2; ++tap) {  // a second tap never pays again (a failed ad may be asked again)
            if (r.action == Plain) v->OnClickClaim(0);
            if (r.action == Twice) v->OnClickClaim(1);
            if (r.action == Free) v->OnClickReward();
            if (r.action == Close) v->OnClickHide(false);
        }
        // Credited at once, before the view goes.
        EXPECT_EQ(UserData::Coin(), 1000 + r.paid);
        // A failed ad leaves the claim open, so two taps make 2 requests. After a successful one
        // the second tap asks for nothing.
        EXPECT_EQ(adRequests, r.ads);
        if (r.paid > 0) {
            EXPECT_TRUE(v->gameObject()->activeSelf());
            EXPECT_FALSE(Shown(v->layout(0)) || Shown(v->layout(1)));
        }
        // After a failed ad the view has to outlast the full 2.5 s, leaving the player able to try
        // again.
        bool closes = r.paid > 0 || r.action == Close;
        EXPECT_EQ(h.StepUntil([&] { return !v->gameObject()->activeSelf(); }, 2.5f), closes);
        EXPECT_EQ(UserData::Coin(), 1000 + r.paid);
        h.world().Destroy(v->gameObject());
        h.Step();
    }
}

}  // namespace
}  // namespace pd::test
