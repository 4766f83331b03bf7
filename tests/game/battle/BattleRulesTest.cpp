// The battle's rules with a seeded random source: theme draw, name spin, judges' scores,
// which boards count, the opponent's second set.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/battle/BattleRules.h"

namespace pd::game::battle {
namespace {

// Checks the battle's rules as plain functions, without a scene or a world. Where a rule draws at
// random, the test seeds the shared generator first and then either repeats the draw until the
// whole range has shown up or replays the same rolls by hand. The other rules are compared with
// small tables of inputs and expected results. Outputs are chained where the game's rules feed
// each other, such as a theme order into the roller icons and shown totals into the rank.
TEST(BattleRules, FirstThreeBattlesDrawTheFixedPairsThenRandomDistinctOnes) {
    const int expected[3][2] = {{3, 1}, {0, 5}, {2, 7}};
    std::set<std::pair<int, int>> later;
    // Forty seeds show that the fixed pairs do not depend on the random source.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        for (int c = 0; c < 3; ++c) {
            std::vector<int> order = RandomizeListIndex(8, c);
            ASSERT_EQ(order.size(), 8u);
            EXPECT_EQ(order[0], expected[c][0]) << "battle " << c;
            EXPECT_EQ(order[1], expected[c][1]) << "battle " << c;
            EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 8u) << "every theme once";
        }
        // The argument counts battles from 0, so 3 is the fourth battle.
        for (int c : {3, 4, 9}) {
            std::vector<int> order = RandomizeListIndex(8, c);
            EXPECT_NE(order[0], order[1]);
            later.insert({order[0], order[1]});
        }
    }
    // 40 seeds with 3 draws each give 120 pairs out of 8 * 7 = 56 ordered ones, so more than 10
    // distinct ones are sure to come from a real draw.
    EXPECT_GT(later.size(), 10u) << "from the fourth battle on the pair is drawn";
}

TEST(BattleRules, WithEightThemesTheRollersShowEveryIcon) {
    Random::Seed(7);
    for (int c : {0, 3}) {
        auto icons = RollerIconsFor(RandomizeListIndex(8, c));
        // The two main icons leave six themes, and the decoys must supply them all for the set to
        // reach 8.
        std::set<int> seen{icons[0].main, icons[1].main};
        for (const auto& r : icons) seen.insert(r.decoys.begin(), r.decoys.end());
        EXPECT_EQ(seen.size(), 8u);
        EXPECT_EQ(icons[0].decoys[2], icons[1].decoys[0]) << "the rollers share two decoys";
        EXPECT_EQ(icons[0].decoys[3], icons[1].decoys[1]);
    }
}

TEST(BattleRules, TheLastDollTemplateWaitsForTheFourthBattle) {
    Random::Seed(3);
    std::set<int> early, later;
    for (int i = 0; i < 400; ++i) {
        // i % 3 runs through the first three battles, and 400 draws are enough for each allowed
        // template to appear.
        early.insert(DrawTemplate(4, i % 3));
        later.insert(DrawTemplate(4, 3));
    }
    EXPECT_EQ(early, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(later, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(DrawTemplate(1, 0), 0) << "a single template is still drawn";
}

TEST(BattleRules, NameSpinStepsAndShowsThirtyNames) {
    struct Case {
        // The roll is added to the index: 10 + 14 = 24 is the last name and stays, while 10 + 15 =
        // 25 goes back to 0.
        int index, r, next;
    } cases[] = {{0, 0, 0}, {0, 24, 24}, {1, 24, 0}, {10, 14, 24}, {10, 15, 0}, {24, 0, 24}};
    for (const Case& c : cases) EXPECT_EQ(NextSpinIndex(c.index, c.r), c.next) << c.index << "+" << c.r;
    Random::Seed(11);
    std::vector<int> spin = NameSpin();
    ASSERT_EQ(spin.size(), 30u);
    for (int i : spin) EXPECT_TRUE(i >= 0 && i < 25);
    // Replayed by hand with the same rolls, the indices follow the rule.
    Random::Seed(11);
    int index = 0;
    for (int shown : spin) {
        // Starts from 0 and takes one roll a name; an extra or missing roll inside NameSpin would
        // put the two sequences out of step.
        index = NextSpinIndex(index, Random::Range(0, 25));
        EXPECT_EQ(shown, index);
    }
}

TEST(BattleRules, JudgesScoreWithinTheirBounds) {
    // The player's score runs from the base to 2 above it, cut at 10, so base 9 gives 9 to 10. The
    // opponent stays within 7 to 10 even for a base of 5 or 11.
    struct Case {
        bool player;
        int base, lo, hi;
    } cases[] = {
        {true, 10, 10, 10}, {true, 5, 5, 7}, {true, 9, 9, 10}, {false, 5, 7, 7}, {false, 11, 9, 10}, {false, 8, 7, 9},
    };
    Random::Seed(5);
    for (const Case& c : cases) {
        std::set<int> seen;
        // 300 rounds of three scores make both ends of the range turn up, and the ordered set then
        // holds the lowest first and the highest last.
        for (int i = 0; i < 300; ++i) {
            auto s = c.player ? GeneratePlayerScore(c.base) : GenerateBotScore(c.base);
            seen.insert(s.begin(), s.end());
        }
        EXPECT_EQ(*seen.begin(), c.lo) << (c.player ? "player" : "bot") << " base " << c.base;
        EXPECT_EQ(*seen.rbegin(), c.hi) << (c.player ? "player" : "bot") << " base " << c.base;
    }
    // Base 10 leaves the player no spread, so the total is exactly 30 and the tie is certain.
    auto p = GeneratePlayerScore(10);
    EXPECT_EQ(RankOf(p[0] + p[1] + p[2], 30), TIE);
    EXPECT_EQ(RankOf(21, 20), WIN);
    EXPECT_EQ(RankOf(20, 21), LOSS);
}

TEST(BattleRules, BoardsOfEachLayoutAndTheTotalsTheyCount) {
    using V = std::vector<std::pair<int, int>>;
    auto pairs = [](bool isNew, int count, int id) {
        V out;
        for (BoardScore b : BoardsFor(isNew, count, id)) out.push_back({b.board, b.score});
        return out;
    };
    EXPECT_EQ(pairs(false, 3, 0), (V{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(pairs(false, 3, 1), (V{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(pairs(true, 4, 0), (V{{0, 0}, {1, 1}}));
    EXPECT_EQ(pairs(true, 4, 1), (V{{2, 0}, {3, 1}}));
    EXPECT_EQ(pairs(true, 5, 0), (V{{0, 0}, {1, 1}, {2, 2}}));
    // With five boards the sides overlap on board 2: it takes the player's third score and the
    // opponent's first.
    EXPECT_EQ(pairs(true, 5, 1), (V{{2, 0}, {3, 1}, {4, 2}}));
    // Four boards: the third score is drawn but never shown, so it cannot decide the result.
    std::array<int, 3> player{8, 8, 10}, bot{9, 8, 7};
    // 8 + 8 = 16 against 9 + 8 = 17 is a loss, though all three scores would make 26 against 24, a
    // win as in the three-board layout below.
    EXPECT_EQ(ShownTotal(player, true, 4, 0), 16);
    EXPECT_EQ(ShownTotal(bot, true, 4, 1), 17);
    EXPECT_EQ(RankOf(ShownTotal(player, true, 4, 0), ShownTotal(bot, true, 4, 1)), LOSS);
    EXPECT_EQ(RankOf(ShownTotal(player, false, 3, 0), ShownTotal(bot, false, 3, 1)), WIN);
}

TEST(BattleRules, InspectorVariantsAndShifts) {
    struct Case {
        int index;
        float y;
        bool isNew;
        int variant;
        float shift;
    } cases[] = {{0, -1, false, 0, -1},  {0, 2, false, 1, -1}, {1, -1, false, 2, 1},
                 {3, 0.5f, false, 3, 1}, {2, 0, true, 0, 0},   {5, 3, true, 3, 0}};
    // In these cases an odd index adds 2 to the variant and a y above 0 adds 1, so index 3 at 0.5
    // gives 3. The shift follows the same parity, -1 or 1, and is 0 in the new layout.
    for (const Case& c : cases) {
        int type = InspectType(c.index);
        EXPECT_EQ(InspectVariant(type, c.y), c.variant) << c.index << " at " << c.y;
        EXPECT_EQ(InspectShiftX(type, c.isNew), c.shift) << c.index;
    }
}

TEST(BattleRules, SecondSetForAHalfSet) {
    using S = SetInfo;
    struct Case {
        std::vector<S> sets;
        int chosen;
    } cases[] = {
        {{{"A", true, "B"}, {"C", false, ""}, {"B", true, "A"}}, 2},
        {{{"A", true, "B"}, {"C", false, ""}, {"D", true, "E"}}, 1},  // no partner: whatever is at 1
        {{{"A", true, "B"}, {"B", false, "A"}}, 1},                   // a full set never matches as a partner
        {{{"A", true, "B"}}, -1},
    };
    // The first set looks for a half set that bears its partner's name. Failing that the answer is
    // index 1, or -1 when there is no second set.
    for (const Case& c : cases) EXPECT_EQ(SecondarySetIndex(c.sets), c.chosen);
}

TEST(BattleRules, ResultWaitsDialogueSetsAndTracking) {
    EXPECT_FLOAT_EQ(ResultWait(WIN), 3.5f);
    EXPECT_FLOAT_EQ(ResultWait(LOSS), 3.0f);
    EXPECT_FLOAT_EQ(ResultWait(TIE), 3.0f);
    EXPECT_TRUE(OpensReward(WIN));
    EXPECT_FALSE(OpensReward(LOSS));
    EXPECT_FALSE(OpensReward(TIE));
    EXPECT_EQ(NextDialogSet(1), 2);
    EXPECT_EQ(NextDialogSet(10), 1);
    // Battles are counted from 1 here, so the fifth is the last one tracked.
    EXPECT_TRUE(TracksBattle(5));
    EXPECT_FALSE(TracksBattle(6));
    EXPECT_EQ(StartEvent(2, "Gala"), "Start_battle_2_Gala");
}

}  // namespace
}  // namespace pd::game::battle
