// The app-open ad over the loading screen.
#include "AdsFixture.h"
#include "platform/AdScreen.h"

using pd::game::AppOpenAdManager;

using AppOpenAdTest = AdsFixture;

// Checks that the loading screen ends exactly once whichever way the app-open ad goes: not
// allowed, shown and closed, or failed to load. Loading can end through the fixture's
// remote-values hook, when CheckCanShow refuses, or through the ad manager after a close or
// failure. Each test sets the loading flag before it starts the consent step or InitAOA, because
// the flag decides whether a loaded ad is shown.
TEST_F(AppOpenAdTest, FirstLaunchWithoutTheFirstOpenFlagEndsLoadingWithoutAnAd) {
    BootAds();
    hooks_->loading = true;
    EXPECT_TRUE(ads_.appOpen->isFirstOpen());
    pd::game::RunConsentStep(ads_);
    Step(3);
    EXPECT_EQ(hooks_->doneLoading, 1) << "the loading screen ends once the values arrive";
    EXPECT_FALSE(platform().adScreen().IsShowing());
    EXPECT_FALSE(ads_.appOpen->isDisplayed());
    EXPECT_TRUE(Logged(" AOA Checking show condition false"));

    // The next launch is no first open: the ad shows over the loading screen, and its
    // close ends the loading.
    pd::platform::Options o;
    o.adAutoclose = 2;
    BootAds(o);
    hooks_->loading = true;
    EXPECT_FALSE(ads_.appOpen->isFirstOpen());
    pd::game::RunConsentStep(ads_);
    Step(2);
    ASSERT_TRUE(platform().adScreen().IsShowing());
    EXPECT_TRUE(ads_.appOpen->isDisplayed());
    EXPECT_TRUE(NimbrelSDK::MediationManager::IsShowingAds());
    // Loading must wait while the ad is up; the next step of 2.1 runs past the auto-close time of
    // 2.
    EXPECT_EQ(hooks_->doneLoading, 0);
    Step(2.1);
    EXPECT_FALSE(platform().adScreen().IsShowing());
    EXPECT_EQ(hooks_->doneLoading, 1);
    EXPECT_TRUE(NimbrelSDK::MediationManager::IsSkipResumeAds());
    auto lines = Lines("analytics.jsonl");
    bool impression = false;
    for (auto& l : lines)
        if (l["name"] == "ad_impression" && l["params"]["ad_format"] == "Open Ads") {
            impression = true;
            EXPECT_EQ(l["params"]["ad_platform"], "Admob");
            EXPECT_DOUBLE_EQ(l["params"]["value"].get<double>(), 0.009);
        }
    EXPECT_TRUE(impression);
}

TEST_F(AppOpenAdTest, ExpiredAdReloadsInsteadOfShowing) {
    BootAds();
    // Stored between the two boots, so the second one reads it.
    store().SetInt("IsFirstOpen", 1);
    BootAds();                // not a first open any more
    hooks_->loading = false;  // the loading screen is already gone
    ads_.appOpen->InitAOA();
    Step(2);
    ASSERT_TRUE(ads_.appOpen->hasAd());
    EXPECT_TRUE(Logged(" AOA: Loading done, cancel AOA"));
    EXPECT_FALSE(platform().adScreen().IsShowing());
    // Remembered to tell the replacement from this ad later.
    std::string first = ads_.appOpen->appOpenAd()->GetResponseInfo().responseId;
    EXPECT_TRUE(ads_.appOpen->IsAdAvailable());

    // One second past four hours is enough to make the loaded ad too old.
    platform().AdvanceWallClock(std::chrono::hours(4) + std::chrono::seconds(1));
    EXPECT_FALSE(ads_.appOpen->IsAdTimeValid());
    hooks_->loading = true;
    ads_.appOpen->ShowAppOpenAd();
    EXPECT_FALSE(platform().adScreen().IsShowing());
    EXPECT_FALSE(ads_.appOpen->hasAd()) << "the old ad is dropped and a new one requested";
    // No second show call is made: the reloaded ad appears by itself because loading is still on.
    Step(1.5);
    ASSERT_TRUE(ads_.appOpen->hasAd());
    EXPECT_NE(ads_.appOpen->appOpenAd()->GetResponseInfo().responseId, first);
    EXPECT_TRUE(platform().adScreen().IsShowing()) << "the fresh ad shows while loading";
}

TEST_F(AppOpenAdTest, FailedLoadEndsTheLoadingScreen) {
    pd::platform::Options o;
    o.ads = "fail";
    BootAds(o);
    hooks_->loading = true;
    ads_.appOpen->InitAOA();
    Step(2);
    // With no ad there is no close to wait for, so the failure itself has to end loading.
    EXPECT_EQ(hooks_->doneLoading, 1);
    EXPECT_TRUE(Logged("app open ad failed to load an ad with error : "));
}
