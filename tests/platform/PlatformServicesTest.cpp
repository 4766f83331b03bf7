// Analytics, remote configuration, attribution, consent and the device id.
#include <optional>

#include "PlatformFixture.h"
#include "engine/store/SettingsStore.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/ConsentService.h"
#include "platform/RemoteConfigService.h"
#include "platform/Scheduler.h"

using namespace pd::platform;

TEST(Scheduler, RunsDueWorkEarliestFirstAndPostingOrderForTies) {
    Scheduler s;
    std::vector<int> order;
    // Posted first but due last, so the order can't come from posting alone. The two at time 1 tie
    // and keep their posting order.
    s.After(2, [&] { order.push_back(3); });
    s.After(1, [&] { order.push_back(1); });
    s.After(1, [&] { order.push_back(2); });
    auto cancelled = s.After(1.5, [&] { order.push_back(99); });
    s.Cancel(cancelled);
    // Work due exactly at the new time runs too. The second Advance jumps from 1 to 6, over the
    // cancelled entry at 1.5, which would otherwise put 99 before the 3.
    s.Advance(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    s.Advance(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

using AnalyticsTest = PlatformFixture;

TEST_F(AnalyticsTest, EventsAreJsonLinesWithTimeNameAndParams) {
    auto& p = Start();
    Step(1.0);
    p.analytics().LogEvent("Start_story_1");
    pd::Json params = pd::Json::object();
    params["ad_platform"] = "LocalMediation";
    params["value"] = 0.0125;
    p.analytics().LogEvent("ad_impression", params);
    // Read while the services are still running and with no frame stepped since, so each event
    // must reach the file within LogEvent.
    auto lines = ReadLines(AnalyticsService::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    // The time is the sum of 60 float steps, hence the tolerance.
    EXPECT_NEAR(lines[0]["t"].get<double>(), 1.0, 1e-3);
    EXPECT_EQ(lines[0]["name"], "Start_story_1");
    // An event logged without parameters still writes an empty object, so readers find the key on
    // both lines.
    EXPECT_TRUE(lines[0]["params"].is_object() && lines[0]["params"].empty());
    EXPECT_EQ(pd::JsonDump(lines[1]["params"]), R"({"ad_platform":"LocalMediation","value":0.0125})");
}

TEST_F(AnalyticsTest, DependencyCheckAnswersAfterAShortDelay) {
    auto& p = Start();
    std::optional<DependencyStatus> got;
    p.analytics().CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    // The answer must not come from inside the call; the empty optional shows that the callback
    // hasn't run yet.
    EXPECT_FALSE(got);
    Step(0.5);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, DependencyStatus::Available);
}

using RemoteConfigTest = PlatformFixture;

TEST_F(RemoteConfigTest, FetchServesTheFileAfterActivation) {
    Options o;
    o.remoteConfig =
        WriteFile("remote.json", R"({"ads_interval": 45, "resume_ads": false, "label": "x", "ratio": 2.75})").string();
    auto& p = Start(o);
    // This key is left out of the file on purpose, to show further down that activating fetched
    // values doesn't wipe the defaults.
    p.remoteConfig().SetDefaults({{"draw_theme", pd::Json(1)}});
    std::optional<FetchInfo> info;
    p.remoteConfig().FetchAsync(0, [&](const FetchInfo& i) { info = i; });
    Step(RemoteConfigService::kFetchLatency - 0.1);
    EXPECT_FALSE(info);
    Step(0.2);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lastFetchStatus, FetchStatus::Success);
    // A successful fetch only sets the values aside. Until ActivateAsync has answered, a key with
    // no default reads as Static, as if it were unknown.
    EXPECT_EQ(p.remoteConfig().GetValue("ads_interval").source(), ValueSource::Static) << "not active yet";
    bool activated = false;
    p.remoteConfig().ActivateAsync([&](bool) { activated = true; });
    Step(0.1);
    ASSERT_TRUE(activated);
    EXPECT_EQ(p.remoteConfig().GetValue("ads_interval").LongValue(), 45);
    EXPECT_FALSE(p.remoteConfig().GetValue("resume_ads").BooleanValue());
    // 2.75 is cut to 2, not rounded to 3.
    EXPECT_EQ(p.remoteConfig().GetValue("ratio").LongValue(), 2);
    EXPECT_EQ(p.remoteConfig().GetValue("label").StringValue(), "x");
    // Lookup falls through in order: the activated file, then the defaults, then Static for a key
    // found in neither.
    EXPECT_EQ(p.remoteConfig().GetValue("draw_theme").source(), ValueSource::Default);
    EXPECT_EQ(p.remoteConfig().GetValue("missing").source(), ValueSource::Static);
}

TEST_F(RemoteConfigTest, FailuresLeaveTheActiveValuesAlone) {
    struct Case {
        const char* name;
        std::string file;
        bool offline;
        std::optional<FetchStatus> forced;
        FetchFailureReason reason;
        FetchStatus expect;
    };
    // The first three rows fail because of the file or the offline switch. The last two have a
    // valid file and get their outcome from ForceNextFetch, so good content alone must not make a
    // fetch succeed.
    std::vector<Case> cases = {
        {"broken file", "{not json", false, std::nullopt, FetchFailureReason::Error, FetchStatus::Failure},
        {"not an object", "[1,2]", false, std::nullopt, FetchFailureReason::Error, FetchStatus::Failure},
        {"offline", R"({"a":1})", true, std::nullopt, FetchFailureReason::Error, FetchStatus::Failure},
        {"throttled", R"({"a":1})", false, FetchStatus::Failure, FetchFailureReason::Throttled, FetchStatus::Failure},
        {"pending", R"({"a":1})", false, FetchStatus::Pending, FetchFailureReason::None, FetchStatus::Pending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.remoteConfig = WriteFile("remote.json", c.file).string();
        o.offline = c.offline;
        auto& p = Start(o);
        if (c.forced) p.remoteConfig().ForceNextFetch(*c.forced, c.reason);
        std::optional<FetchInfo> info;
        p.remoteConfig().FetchAsync(0, [&](const FetchInfo& i) { info = i; });
        Step(1.0);
        // Failures come through the same callback as successes, even for a file that doesn't
        // parse.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->lastFetchStatus, c.expect);
        if (c.reason == FetchFailureReason::Throttled) {
            // The end time is on the same clock as Now and must still lie ahead after the second
            // stepped above.
            EXPECT_GT(info->throttledEndTime, p.Now());
        }
        p.remoteConfig().ActivateAsync(nullptr);
        Step(0.1);
        // Activating after such a fetch has nothing to bring in, so "a" stays unknown, though
        // three of the files contain it.
        EXPECT_EQ(p.remoteConfig().GetValue("a").source(), ValueSource::Static);
    }
}

TEST(ConfigValue, ReadsLikeTheServiceTypes) {
    // True is matched whatever the case, and "1" counts as well; other text such as "nope" is
    // false. Numbers are cut at the point, 7.9 to 7, and text without a number reads as 0.
    EXPECT_TRUE(ConfigValue("TRUE", ValueSource::Remote).BooleanValue());
    EXPECT_TRUE(ConfigValue("1", ValueSource::Remote).BooleanValue());
    EXPECT_FALSE(ConfigValue("nope", ValueSource::Remote).BooleanValue());
    EXPECT_EQ(ConfigValue("-12", ValueSource::Remote).LongValue(), -12);
    EXPECT_EQ(ConfigValue("7.9", ValueSource::Remote).LongValue(), 7);
    EXPECT_EQ(ConfigValue("abc", ValueSource::Remote).LongValue(), 0);
}

using AttributionTest = PlatformFixture;

TEST_F(AttributionTest, EventsAndRevenueReportsAreAppended) {
    auto& p = Start();
    p.attribution().Init("secret-dev-key-1234", "com.example");
    p.attribution().Start();
    p.attribution().SendEvent("af_inters_ad_eligible", {});
    // Start alone covers events but not revenue. This report is lost, not queued for later; as it
    // is identical to the one after StartAdRevenue, only the line count shows it: three calls, two
    // lines.
    p.attribution().LogAdRevenue("LocalTestNetwork", MediationNetwork::LocalMediation, 0.5, "USD", {{"ad_unit", "u1"}});
    p.attribution().StartAdRevenue();
    p.attribution().LogAdRevenue("LocalTestNetwork", MediationNetwork::LocalMediation, 0.5, "USD", {{"ad_unit", "u1"}});
    auto lines = ReadLines(AttributionService::kFileName);
    ASSERT_EQ(lines.size(), 2u) << "revenue before the module started is dropped";
    EXPECT_EQ(lines[0]["name"], "af_inters_ad_eligible");
    EXPECT_EQ(lines[1]["name"], "ad_revenue");
    EXPECT_EQ(lines[1]["params"]["ad_unit"], "u1");
    // Revenue is written among the caller's own parameters, next to ad_unit.
    EXPECT_EQ(lines[1]["params"]["revenue"], 0.5);
}

TEST(MaskSecret, KeepsOnlyTheLastFour) {
    EXPECT_EQ(MaskSecret("secret-dev-key-1234"), "****1234");
    // A value shorter than four characters shows none of them, since its tail would be the whole
    // of it. The four stars don't follow the length either: 19 characters also give four.
    EXPECT_EQ(MaskSecret("abc"), "****");
}

using ConsentTest = PlatformFixture;

TEST_F(ConsentTest, TheFormAsksOnceAndTheAnswerIsRemembered) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        // Both passes share one folder, and the answer is kept in this file. Left in place, the
        // accept of the first pass would make the second start as Obtained, with no form to
        // decline.
        std::filesystem::remove(dir_ / "settings.db");
        auto& p = Start();
        // The outer optional tells whether the callback ran, the inner one carries its error:
        // updated && !*updated means answered without an error.
        std::optional<std::optional<FormError>> updated, formDone;
        p.consent().Update({}, [&](std::optional<FormError> e) { updated = e; });
        Step(0.5);
        ASSERT_TRUE(updated && !*updated);
        EXPECT_EQ(p.consent().status(), ConsentStatus::Required);
        p.consent().LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { formDone = e; });
        Step(1.0);
        EXPECT_TRUE(p.consent().IsFormShowing());
        // Showing the form doesn't complete the call; its callback waits for AnswerForm and then
        // runs inside it, with no frame in between.
        EXPECT_FALSE(formDone);
        p.consent().AnswerForm(accept);
        ASSERT_TRUE(formDone && !*formDone);
        // Declining still allows ads to be requested; the answer decides only whether they are
        // personalised.
        EXPECT_TRUE(p.consent().CanRequestAds());
        EXPECT_EQ(p.consent().CanShowPersonalizedAds(), accept);

        // Next launch: no form.
        auto& again = Start();
        // Start has destroyed the services behind p, so only again may be used from here. The old
        // result is cleared so that it can't pass for the new answer.
        updated.reset();
        again.consent().Update({}, [&](std::optional<FormError> e) { updated = e; });
        Step(0.5);
        EXPECT_EQ(again.consent().status(), ConsentStatus::Obtained);
        EXPECT_TRUE(again.consent().CanRequestAds());
        EXPECT_EQ(again.consent().CanShowPersonalizedAds(), accept);
        // Closes the settings store before the next pass deletes its file.
        services_.reset();
    }
}

TEST_F(ConsentTest, CommandLineAnswersWithoutTheForm) {
    struct Case {
        const char* answer;
        bool error, canRequest, personalised;
    };
    // The error row fails the update itself and grants nothing, whereas decline is a valid answer
    // that still permits requests. None of the three brings up the form.
    for (Case c :
         {Case{"accept", false, true, true}, Case{"decline", false, true, false}, Case{"error", true, false, false}}) {
        SCOPED_TRACE(c.answer);
        // Each row starts without a stored answer, so the result comes from the option and not
        // from the row before.
        std::filesystem::remove(dir_ / "settings.db");
        Options o;
        o.consent = c.answer;
        auto& p = Start(o);
        std::optional<std::optional<FormError>> updated;
        p.consent().Update({}, [&](std::optional<FormError> e) { updated = e; });
        Step(0.5);
        ASSERT_TRUE(updated);
        EXPECT_EQ(updated->has_value(), c.error);
        EXPECT_FALSE(p.consent().IsFormShowing());
        EXPECT_EQ(p.consent().CanRequestAds(), c.canRequest);
        EXPECT_EQ(p.consent().CanShowPersonalizedAds(), c.personalised);
        services_.reset();
    }
}

using DeviceIdTest = PlatformFixture;

TEST_F(DeviceIdTest, AndroidIdIsStableAcrossRuns) {
    // Kept as a copy, because the next Start destroys the services that gave it.
    std::string first = Start().SecureSetting("android_id");
    EXPECT_EQ(first.size(), 16u);
    // The folder survives the restart, so an id made afresh for each instance would differ here.
    EXPECT_EQ(Start().SecureSetting("android_id"), first);
    EXPECT_EQ(services_->SecureSetting("bluetooth_name"), "");
}
