/*
 * These tests cover the shared helpers of the game: number and path text, yes/no integers,
 * shuffling, the daily reward rule, and the calls that touch the engine. The first groups are
 * plain functions checked by tables, with the time passed in so that results don't depend on the
 * clock. The fixture tests need running services, because there the helpers read the settings, the
 * device, the log or the interface. The daily rule is covered both ways: first with explicit
 * values, then through the call that fetches its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utils.h"

using namespace pd;
using namespace pd::game;
using pd::test::CoreServices;

namespace {

// Thousands keep one decimal, millions two and billions three, with trailing zeros dropped. The
// unit is chosen from the value before rounding, so 999950 becomes 999.95, rounds to 1000.0 and
// prints as 1000K, not 1M. The int64_t minimum is included because its magnitude doesn't fit in a
// positive int64_t.
TEST(FormatNumber, ShortFormsRoundHalfAwayFromZero) {
    struct Row {
        int64_t n;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {-1500, "-1.5K"},
        {1050, "1.1K"},  // half away from zero, not to even
        {-1050, "-1.1K"},
        {1049, "1K"},
        {999949, "999.9K"},
        {999950, "1000K"},
        {999999, "1000K"},
        {-999999, "-1000K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {1235000, "1.24M"},
        {-1234567, "-1.23M"},
        {1200000, "1.2M"},
        {999999999, "1000M"},
        {1000000000, "1B"},
        {1234567890, "1.235B"},
        {-1234567890, "-1.235B"},
        {std::numeric_limits<int64_t>::max(), "9223372036.855B"},
        {std::numeric_limits<int64_t>::min(), "-9223372036.855B"},
    };
    for (const Row& r : rows) EXPECT_EQ(Utils::FormatNumber(r.n), r.text) << r.n;
}

// The accented letter is two bytes in UTF-8, neither of them in a-z, so the text must come back
// byte for byte. The empty string covers reading a first letter that isn't there.
TEST(FormatPath, UpperCasesOnlyALeadingAsciiLetter) {
    EXPECT_EQ(Utils::FormatPath("chair"), "Chair");
    EXPECT_EQ(Utils::FormatPath("Chair"), "Chair");
    EXPECT_EQ(Utils::FormatPath("1chair"), "1chair");
    EXPECT_EQ(Utils::FormatPath(""), "");
    EXPECT_EQ(Utils::FormatPath("a"), "A");
    EXPECT_EQ(Utils::FormatPath("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");  // é is not a-z
    EXPECT_EQ(Utils::FormatPath("bath tub"), "Bath tub");
}

TEST(YesNo, OnlyOneIsYes) {
    EXPECT_EQ(Utils::BoolToInt(true), 1);
    EXPECT_EQ(Utils::BoolToInt(false), 0);
    EXPECT_TRUE(Utils::IntToBool(1));
    EXPECT_FALSE(Utils::IntToBool(2));
    EXPECT_FALSE(Utils::IntToBool(-1));
    EXPECT_FALSE(Utils::IntToBool(0));
}

// The fixed seed makes the counts the same on each run. Lists of none and one element have nothing
// to swap and must come back as they were.
TEST(Shuffle, KeepsTheElementsAndReachesEveryOrderEvenly) {
    Random::Seed(12345);
    std::vector<int> one{7};
    Utils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> none;
    Utils::Shuffle(none);
    EXPECT_TRUE(none.empty());

    // 6 orders of three elements, 60000 shuffles: a biased algorithm (say, picking j from
    // the whole list) drifts far outside this band.
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> v{0, 1, 2};
        Utils::Shuffle(v);
        counts[v]++;
    }
    // An order that never came up would have no entry in the map, and the loop below would not
    // notice it, so the number of orders is checked first.
    ASSERT_EQ(counts.size(), 6u);
    // With 60000 shuffles each order is expected 10000 times, with a standard deviation of about
    // 91, so 450 is nearly five deviations. Picking from the whole list gives 27 equally likely
    // paths over 6 orders, 4 or 5 paths each, or about 8889 or 11111 hits.
    for (auto& [order, n] : counts) EXPECT_NEAR(n, 10000, 450);

    std::vector<int> big(50);
    for (int i = 0; i < 50; ++i) big[static_cast<size_t>(i)] = i;
    // Sorting the shuffled copy must give 0 to 49 again, which fails if a swap loses an element or
    // doubles one.
    Utils::Shuffle(big);
    std::vector<int> sorted = big;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

// ---------------------------------------------------------------- daily rule

LocalDateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    // A call with just a date means noon, so stamps at 08:00 on that date lie before it and stamps
    // at 20:00 would lie after.
    return {y, mo, d, h, mi, s};
}

TEST(DailyRule, CalendarDaysInLocalTime) {
    struct Row {
        const char* what;
        LocalDateTime now;
        int count;
        std::string stamp;
        bool valid;
    };
    // A claim is open when fewer than fourteen are counted, the stamp is not later than now, and
    // the calendar day has changed. With no claims counted, the same day is open too, but a later
    // stamp still closes it: at 09:00 a stamp of 10:00 gives false even with count 0. Days are
    // compared, not hours: 23:59:59 and the following 00:00:00 are one second apart and open a new
    // claim.
    const std::vector<Row> rows = {
        {"fresh install", At(2026, 5, 17), 0, "", true},
        // An empty stamp with claims counted is damage, not a claim today: no claim yet.
        {"empty stamp, count kept", At(2026, 5, 17), 2, "", true},
        {"first reward on its own day", At(2026, 5, 17, 20), 0, "05/17/2026 08:00:00", true},
        {"second claim the same day", At(2026, 5, 17, 20), 1, "05/17/2026 08:00:00", false},
        {"next day", At(2026, 5, 18, 0, 0, 1), 1, "05/17/2026 08:00:00", true},
        {"23:59 then 00:00", At(2026, 5, 18, 0, 0, 0), 1, "05/17/2026 23:59:59", true},
        {"31 December then 1 January", At(2027, 1, 1, 0, 0, 0), 5, "12/31/2026 23:59:00", true},
        {"one year later, earlier day", At(2027, 3, 1), 5, "05/17/2026 08:00:00", true},
        {"leap day then 1 March", At(2028, 3, 1), 2, "02/29/2028 10:00:00", true},
        {"all fourteen claimed", At(2027, 1, 1), 14, "12/31/2026 23:59:00", false},
        {"fourteen on a fresh clock", At(2026, 5, 17), 14, "", false},
        {"thirteen claimed, next day", At(2026, 5, 18), 13, "05/17/2026 08:00:00", true},
        // Any stamp later than now is closed, however far ahead.
        {"clock behind, later year", At(2026, 5, 18), 1, "05/17/2030 08:00:00", false},
        {"a stamp two years ahead, earlier day", At(2026, 5, 18), 2, "03/01/2028 08:00:00", false},
        {"later the same day, none claimed", At(2026, 5, 17, 9), 0, "05/17/2026 10:00:00", false},
        {"clock behind, same day later year", At(2026, 5, 17), 1, "05/17/2030 08:00:00", false},
        {"clock put back a day", At(2026, 5, 17, 9), 3, "05/18/2026 08:00:00", false},
        {"clock put back over New Year", At(2026, 12, 31, 23), 3, "01/01/2027 00:10:00", false},
        {"clock put back, its day passed", At(2026, 5, 19), 3, "05/18/2026 08:00:00", true},
        {"unparsable counts as no claim yet", At(2026, 5, 17), 0, "yesterday", true},
        {"unparsable with claims", At(2026, 5, 17), 2, "13/45/2026 99:00:00", true},
        {"12-hour form parses", At(2026, 5, 18), 1, "5/17/2026 2:03:09 PM", true},
    };
    for (const Row& r : rows) EXPECT_EQ(Utils::CheckValidDailyBonus(r.now, r.count, r.stamp), r.valid) << r.what;
}

TEST(DailyRule, TimeStampFormatRoundTrips) {
    EXPECT_EQ(Utils::FormatTimeStamp(At(2026, 5, 17, 14, 3, 9)), "05/17/2026 14:03:09");
    auto back = Utils::ParseTimeStamp("05/17/2026 14:03:09");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, At(2026, 5, 17, 14, 3, 9));
    // Rejected in turn: a day its month doesn't have, a two-digit year, and text left over after a
    // complete stamp. The parser must use up the whole string and check the calendar.
    EXPECT_FALSE(Utils::ParseTimeStamp("02/30/2026 10:00:00").has_value());
    EXPECT_FALSE(Utils::ParseTimeStamp("05/17/26 10:00:00").has_value());
    EXPECT_FALSE(Utils::ParseTimeStamp("05/17/2026 10:00:00 extra").has_value());
    EXPECT_EQ(At(2026, 12, 31).DayOfYear(), 365);
    // 2028 is a leap year, so 31 December is day 366.
    EXPECT_EQ(At(2028, 12, 31).DayOfYear(), 366);
}

class UtilsServicesTest : public ::testing::Test {
protected:
    CoreServices s;
};

TEST_F(UtilsServicesTest, SetTimeStampStoresLocalNowInTheInvariantFormat) {
    Utils::SetTimeStamp();
    std::string stored = s.settings().GetString("TimeDailyReward");
    // MM/dd/yyyy HH:mm:ss, every field at its full width.
    const std::string shape = "00/00/0000 00:00:00";
    // The lengths have to match before the loop runs, as it indexes both strings by the same
    // position.
    ASSERT_EQ(stored.size(), shape.size()) << stored;
    // A '0' in the shape stands for any digit; slashes, colons and the space must match
    // themselves. The cast is needed because std::isdigit is undefined for a negative char.
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(stored[i])) != 0 : stored[i] == shape[i])
            << stored;
    EXPECT_TRUE(Utils::ParseTimeStamp(stored).has_value()) << stored;
    // Claimed just now: no second claim today once one reward is counted.
    UserData::SetDailyRewardCount(1);
    // This overload takes no arguments and gets the count and the stamp from the settings. Setting
    // the count back to 0 opens the claim again with the same stamp, so the count alone decides
    // between the two answers.
    EXPECT_FALSE(Utils::CheckValidDailyBonus());
    UserData::SetDailyRewardCount(0);
    EXPECT_TRUE(Utils::CheckValidDailyBonus());
}

TEST_F(UtilsServicesTest, AStampThatIsNotTextOrIsEmptyIsNoClaimYetWithOneWarning) {
    // With two claims counted, a stamp that can't be read contradicts the count, so it is worth a
    // warning. With none counted, an empty stamp is simply a fresh install.
    UserData::SetDailyRewardCount(2);
    struct Row {
        const char* what;
        std::function<void()> store;
        const char* warning;
    };
    const Row rows[] = {
        {"empty text", [&] { s.settings().SetString("TimeDailyReward", ""); }, "with 2 rewards claimed) does not read"},
        {"an int", [&] { s.settings().SetInt("TimeDailyReward", 5); }, "'TimeDailyReward' in"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Clearing first leaves just this row's lines. Two checks follow because the warning is
        // expected from the first and must not be repeated by the second.
        s.harness.ClearLog();
        r.store();
        EXPECT_TRUE(Utils::CheckValidDailyBonus());
        EXPECT_TRUE(Utils::CheckValidDailyBonus());
        int lines = 0;
        for (auto& l : s.harness.logLines()) lines += l.find(r.warning) != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(UtilsServicesTest, SetLayerGoesExactlyTwoLevelsDown) {
    World& w = s.world();
    GameObject* a = w.CreateGameObject("A");
    GameObject* b = w.CreateGameObject("B", a->transform());
    GameObject* b2 = w.CreateGameObject("B2", a->transform());
    GameObject* c = w.CreateGameObject("C", b->transform());
    GameObject* d = w.CreateGameObject("D", c->transform());
    // D sits three levels below A and gets its own layer, 2, beforehand. A, its children B and B2,
    // and the grandchild C must change to 9, while D must still read 2.
    d->SetLayer(2);
    Utils::SetLayer(a, Configs::LAYER_3D_OVERLAY);
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(b->layer(), 9);
    EXPECT_EQ(b2->layer(), 9);
    EXPECT_EQ(c->layer(), 9);
    EXPECT_EQ(d->layer(), 2);
    Utils::SetLayer(nullptr, 3);  // nothing to do
}

TEST_F(UtilsServicesTest, VibratesOneHundredMillisecondsWhenOn) {
    s.harness.ClearLog();
    Utils::Vibrate(s.world());
    EXPECT_TRUE(s.harness.LogContains("vibrate 100 ms"));
    // Without this the line from the first call would still be in the log, and the second check
    // would fail even though nothing vibrated.
    s.harness.ClearLog();
    UserData::SetIsVibrate(false);
    Utils::Vibrate(s.world());
    EXPECT_FALSE(s.harness.LogContains("vibrate"));
}

TEST_F(UtilsServicesTest, InternetFollowsTheDevice) {
    EXPECT_TRUE(Utils::CheckInternetConnection(s.world()));
    s.harness.device().SetOffline(true);
    EXPECT_FALSE(Utils::CheckInternetConnection(s.world()));
}

TEST_F(UtilsServicesTest, OverTheInterfaceOnlyOnItsTwoLayers) {
    EXPECT_FALSE(Utils::IsOverUI(std::vector<UIRaycastHit>{}));
    UIRaycastHit on5, on11, on8;
    on5.layer = 5;
    on11.layer = 11;
    on8.layer = 8;
    // One hit on layer 5 or 11 is enough, wherever it stands in the list: here the first hit is on
    // layer 8 and the second decides.
    EXPECT_TRUE(Utils::IsOverUI({on8, on5}));
    EXPECT_TRUE(Utils::IsOverUI({on11}));
    EXPECT_FALSE(Utils::IsOverUI({on8, on8}));

    // Through the engine's interface ray cast: a full-screen image under the pointer.
    World& w = s.world();
    GameObject* canvas = w.CreateGameObject("Canvas");
    canvas->SetLayer(5);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* panel = w.CreateGameObject("Panel", canvas->transform());
    panel->SetLayer(5);
    auto* rt = panel->AddComponent<RectTransform>();
    // The panel is 400 by 400, so the pointer at (540, 960) lands on it and at (20, 20) misses it.
    // A frame is run after each change, before the question is asked again.
    rt->SetSizeDelta({400, 400});
    panel->AddComponent<Image>();
    s.harness.Move(540, 960);
    s.harness.Step();
    EXPECT_TRUE(Utils::IsOverUI(s.world()));
    s.harness.Move(20, 20);  // outside the panel
    s.harness.Step();
    EXPECT_FALSE(Utils::IsOverUI(s.world()));
    panel->SetLayer(4);  // an interface element on another layer does not count
    s.harness.Move(540, 960);
    s.harness.Step();
    EXPECT_FALSE(Utils::IsOverUI(s.world()));
}

}  // namespace
