// Interstitial pacing, the splash branch, rewarded callbacks, impressions and the resume ad.
#include <cmath>
#include <limits>

#include "SdkFixture.h"
#include "game/sdk/CloudServicesManager.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NB_Data.h"
#include "platform/AdScreen.h"
#include "platform/AnalyticsService.h"
#include "platform/MediationService.h"

using NimbrelSDK::MediationManager;

// Adds ad helpers to the SDK fixture. Showing and closing go through the platform's ad screen, so
// the tests see what a player would see.
class MediationTest : public SdkFixture {
protected:
    // Boots and waits until the first interstitial is loaded.
    void BootReady(pd::platform::Options o = {}) {
        Boot(o);
        Step(2);
    }
    bool Showing() { return platform().adScreen().IsShowing(); }
    // Watches the ad on screen to its end and closes it.
    void WatchAndClose() {
        // A little past the ad's length, so the ad has run to its end before it is closed.
        Step(pd::platform::AdScreen::kInterstitialSeconds + 0.1);
        // A failure here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(platform().adScreen().Close());
        Step(1.5);  // the next one loads
    }
    int Attribution(const std::string& name) { return Count("attribution.jsonl", name); }
};

TEST_F(MediationTest, IntervalPacesRequestsButAResumeRequestPassesAnyway) {
    BootReady();
    ASSERT_EQ(NimbrelSDK::NB_Data::GetIntData("ads_interval"), 30);
    Step(27);  // 29 s since the start: the interval counts from there
    int calls = 0;
    MediationManager::ShowInterstitials(false, [&](bool) { ++calls; });
    // 29 s is short of the 30 s interval, so the request is dropped without calling back. Two
    // seconds later, at 31 s, the same request shows an ad.
    EXPECT_FALSE(Showing());
    EXPECT_EQ(calls, 0);
    Step(2);
    bool shown = false;
    MediationManager::ShowInterstitials(false, [&](bool ok) { shown = ok; });
    ASSERT_TRUE(Showing());
    EXPECT_TRUE(MediationManager::IsShowingAds());
    WatchAndClose();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(MediationManager::IsShowingAds());

    Step(10);  // 10 s after the close
    calls = 0;
    MediationManager::ShowInterstitials(false, [&](bool) { ++calls; });
    Step(0.5);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(calls, 0) << "a paced request calls no callback";
    // The first argument marks a resume request, which ignores the interval.
    MediationManager::ShowInterstitials(true, [&](bool) { ++calls; });
    EXPECT_TRUE(Showing());
    // Four requests were made, but only the two that got past the pacing count as eligible.
    EXPECT_EQ(Attribution("af_inters_ad_eligible"), 2);
}

TEST_F(MediationTest, FirstSplashRequestIsSkippedAndTheSecondShowsBehindTheSplash) {
    BootReady();
    // Gets past the 30 s interval, so the skip below comes from the splash rule and not from
    // pacing.
    Step(30);
    int calls = 0;
    MediationManager::ShowInterstitials(
        false, [&](bool) { ++calls; }, true);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(hooks_->splashCalls.empty());
    MediationManager::ShowInterstitials(
        false, [&](bool) { ++calls; }, true);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(hooks_->splashCalls, (std::vector<bool>{true}));
    WatchAndClose();
    EXPECT_EQ(hooks_->splashCalls, (std::vector<bool>{true, false})) << "the close hides the splash again";
    // The skipped first request never calls back; only the ad that was shown does.
    EXPECT_EQ(calls, 1);
}

TEST_F(MediationTest, SplashRequestWithTheFlagOffShowsNothing) {
    BootReady();
    store().SetInt("enable_flip_ad", 0);
    Step(30);
    // Three requests, because the first splash request is skipped even with the flag on; the later
    // two show that the flag itself blocks.
    for (int i = 0; i < 3; ++i) MediationManager::ShowInterstitials(false, nullptr, true);
    EXPECT_FALSE(Showing());
    hooks_->splashShown = true;  // already behind the splash: shows at once
    MediationManager::ShowInterstitials(false, nullptr, true);
    EXPECT_TRUE(Showing());
}

TEST_F(MediationTest, NumberedDisplayEventsStopAfterTheTwentieth) {
    Boot();
    // With 19 stored, the two ads below bring the count to 20 and 21. The 20th still sends its
    // numbered event, the 21st only the plain one, while the stored count goes on.
    store().SetInt("af_inters_displayed_times", 19);
    Step(2);
    for (int i = 0; i < 2; ++i) {
        MediationManager::ShowInterstitials(true);
        ASSERT_TRUE(Showing()) << i;
        WatchAndClose();
    }
    EXPECT_EQ(store().GetInt("af_inters_displayed_times"), 21);
    EXPECT_EQ(Attribution("af_inters_displayed"), 2);
    EXPECT_EQ(Attribution("af_inters_displayed_20_times"), 1);
    EXPECT_EQ(Attribution("af_inters_displayed_21_times"), 0);
}

TEST_F(MediationTest, TheDisplayCountStopsAtTheTopOfTheIntRangeAndADamagedOneStartsAgain) {
    Boot();
    Step(2);
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int stored, after;
    };
    // One below the top reaches it and the top stays put, since adding one more would overflow an
    // int. A negative count is taken as zero, so -5 becomes 1.
    for (const Case c : {Case{kTop - 1, kTop}, Case{kTop, kTop}, Case{-5, 1}}) {
        SCOPED_TRACE(c.stored);
        store().SetInt("af_inters_displayed_times", c.stored);
        MediationManager::ShowInterstitials(true);
        ASSERT_TRUE(Showing());
        WatchAndClose();
        EXPECT_EQ(store().GetInt("af_inters_displayed_times"), c.after);
    }
}

TEST_F(MediationTest, FailedLoadsRetryAfterDoublingDelaysCappedAt64s) {
    pd::platform::Options o;
    o.ads = "nofill";
    Boot(o);
    // The seven waits and their loads add up to 197 s, so the eighth failure falls well within 260
    // s. The coarser frame keeps the number of frames down.
    Step(260, 0.05f);
    auto t = LogTimes("Interstitial failed to load");
    ASSERT_GE(t.size(), 8u);
    // Each retry waits 2^min(6, n) s, then the load takes its second to fail.
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    // The tolerance is about two frames of 0.05 s, as both the wait and the load can end only on a
    // frame. The seventh gap needs the eighth time, hence the size check above.
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(t[i + 1] - t[i], waits[i] + 1.0, 0.11) << i;
    int calls = 0;
    bool result = true;
    MediationManager::ShowInterstitials(true, [&](bool ok) {
        ++calls;
        result = ok;
    });
    // Checked without a step: the callback runs inside the call. A request dropped by pacing, in
    // contrast, gets no callback.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result) << "no loaded ad: false at once";
}

TEST_F(MediationTest, RewardedWithoutFillToastsAndReportsFalseAtOnce) {
    pd::platform::Options o;
    o.ads = "nofill";
    Boot(o);
    Step(3);
    std::vector<bool> results;
    MediationManager::ShowRewarded([&](bool ok) { results.push_back(ok); });
    // The refusal comes inside the call too, so a caller waiting for its reward is released at
    // once.
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(hooks_->toasts, (std::vector<std::string>{"No Ads Available!"}));
    EXPECT_FALSE(MediationManager::IsShowingAds());
}

TEST_F(MediationTest, RewardedBeforeTheMediationStartsToastsToo) {
    Boot();  // the consent step has not finished: nothing is initialised yet
    std::vector<bool> results;
    MediationManager::ShowRewarded([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(hooks_->toasts, (std::vector<std::string>{"No Ads Available!"}));
}

TEST_F(MediationTest, RewardedClosedEarlyGrantsNothingButALateRewardStillArrives) {
    BootReady();
    std::vector<bool> results;
    MediationManager::ShowRewarded([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(Showing());
    // Shorter than the rewarded ad, so no reward has been reported when it closes.
    Step(1);
    ASSERT_TRUE(platform().adScreen().Close());
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(MediationManager::IsShowingAds());
    // The service reports the reward after the close: the kept callback hears it.
    platform().mediation().onRewardedRewarded.Emit();
    // The close answers false but the callback is kept, so one request can answer twice, false and
    // then true. Callers must not treat the false as final.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    platform().mediation().onRewardedRewarded.Emit();
    EXPECT_EQ(results.size(), 2u) << "forgotten after true";
}

TEST_F(MediationTest, RewardedWatchedToTheEndGrantsOnce) {
    BootReady();
    std::vector<bool> results;
    MediationManager::ShowRewarded([&](bool ok) { results.push_back(ok); });
    Step(pd::platform::AdScreen::kRewardedSeconds + 0.1);
    ASSERT_TRUE(platform().adScreen().Close());
    // Closing after the reward adds no false behind the true.
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(Attribution("af_rewarded_ad_eligible"), 1);
    EXPECT_EQ(Attribution("af_rewarded_ad_displayed"), 1);
}

TEST_F(MediationTest, ImpressionsBeforeAnalyticsIsReadyAreSentOnceItIs) {
    Boot();
    // One frame is enough to subscribe but too early for analytics, so the impressions below
    // arrive in between.
    Step(1.0f / 60);  // the manager subscribes on its first frame
    ASSERT_FALSE(NimbrelSDK::CloudServicesManager::IsReady());
    pd::platform::ImpressionData d;
    d.adNetwork = "NetA";
    d.instanceName = "Bidding";
    d.instanceId = "inst-7";
    d.adUnit = "banner";
    d.revenue = 0.25;
    platform().mediation().onImpression.Emit(d);
    d.adNetwork = "NetB";
    platform().mediation().onImpression.Emit(d);
    EXPECT_TRUE(Names(pd::platform::AnalyticsService::kFileName).empty());
    ASSERT_EQ(rt_->mediation->tempImpressions().size(), 2u);
    auto revenue = Lines("attribution.jsonl");
    ASSERT_EQ(revenue.size(), 2u) << "revenue goes to attribution at once";
    // Attribution names the unit by the instance id, while analytics below takes the instance name
    // and puts the ad unit under ad_format.
    EXPECT_EQ(revenue[0]["params"]["ad_unit"], "inst-7");

    Step(0.5);
    auto lines = Lines(pd::platform::AnalyticsService::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "ad_impression");
    // Comparing the whole dump checks the key order and rules out extra fields.
    EXPECT_EQ(
        pd::JsonDump(lines[0]["params"]),
        R"({"ad_platform":"LocalMediation","ad_source":"NetA","ad_unit_name":"Bidding","ad_format":"banner","currency":"USD","value":0.25})");
    EXPECT_EQ(lines[1]["params"]["ad_source"], "NetB");
    // The queue is emptied once sent, so nothing goes out a second time.
    EXPECT_TRUE(rt_->mediation->tempImpressions().empty());
}

TEST_F(MediationTest, ReturningToTheAppShowsAResumeInterstitialFromLevelTwo) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        // Boots again for each level in the same folder; the level is written after the boot and
        // replaces the one from the round before.
        BootReady();
        store().SetInt("CurrentLevel", level);
        // The first return after start is always skipped.
        platform().SetAppFocus(false);
        platform().SetAppFocus(true);
        Step(1);
        EXPECT_FALSE(Showing());
        // The first return has used up the skip, so the second one counts.
        EXPECT_FALSE(MediationManager::IsSkipResumeAds());

        platform().SetAppFocus(false);
        EXPECT_TRUE(platform().mediation().Paused());
        platform().SetAppFocus(true);
        EXPECT_FALSE(platform().mediation().Paused());
        Step(0.4);
        EXPECT_FALSE(Showing()) << "waits half a second";
        Step(0.2);
        // 0.6 s after the return the half second is over. Level 2 gets its ad although the 30 s
        // interval has not passed; level 1 gets none.
        EXPECT_EQ(Showing(), level > 1);
    }
}

TEST_F(MediationTest, ConsentDeclinedServesAdsWithoutPersonalisation) {
    pd::platform::Options o;
    o.consent = "decline";
    Boot(o);
    Step(3);
    // Declining changes how ads are served, not whether the mediation starts.
    EXPECT_TRUE(platform().mediation().IsInitialized());
    EXPECT_TRUE(Logged("mediation: consent not given"));
    EXPECT_FALSE(Logged("local-mediation-app-7f3c91d2")) << "the app key never appears in the clear";
}
