// A headless first launch with fill, autoclose 2 and consent accepted, for 130 s.
#include "AdsFixture.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"

using FirstLaunchTest = AdsFixture;

TEST_F(FirstLaunchTest, WritesTheAnalyticsAndAttributionEventsInOrder) {
    pd::platform::Options o;
    o.ads = "fill";
    o.adAutoclose = 2;
    o.consent = "accept";
    BootAds(o);
    hooks_->loading = true;
    // The game manager's first frame: the consent step, then ads.
    pd::game::RunConsentStep(ads_);
    NimbrelSDK::SDKManager::AddTrackingEvent("Start_story_1");  // queued until ready
    Step(130);

    std::vector<std::string> analytics = Names("analytics.jsonl");
    EXPECT_EQ(analytics, (std::vector<std::string>{"Start_story_1", "session_2m"}));
    std::vector<std::string> attribution = Names("attribution.jsonl");
    EXPECT_EQ(Count("attribution.jsonl", "af_inters_api_called"), 1) << "the mediation starts once";
    EXPECT_EQ(Count("attribution.jsonl", "af_rewarded_api_called"), 1);
    EXPECT_EQ(hooks_->doneLoading, 1) << "no app-open ad on a first launch";
    EXPECT_TRUE(platform().consent().CanRequestAds());

    // The game then shows an interstitial on a chapter's next button; it closes by itself.
    bool closed = false;
    NimbrelSDK::MediationManager::ShowInterstitials(false, [&](bool ok) { closed = ok; });
    Step(2.1);
    EXPECT_TRUE(closed);
    Step(1.0);  // the next one loads
    attribution = Names("attribution.jsonl");
    std::vector<std::string> tail(attribution.end() - 5, attribution.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"af_inters_ad_eligible", "af_inters_displayed",
                                              "af_inters_displayed_1_times", "ad_revenue", "af_inters_api_called"}));
    EXPECT_EQ(Names("analytics.jsonl").back(), "ad_impression");
}

TEST_F(FirstLaunchTest, TheConsentFormPausesTheGameUntilAnswered) {
    defaultConsent_ = "";
    BootAds();
    pd::game::RunConsentStep(ads_);
    Step(1);
    ASSERT_TRUE(platform().consent().IsFormShowing());
    EXPECT_TRUE(hooks_->paused);
    EXPECT_EQ(world_->time().timeScale, 0.0f);
    EXPECT_FALSE(platform().mediation().IsInitialized());
    platform().consent().AnswerForm(true);
    EXPECT_FALSE(hooks_->paused);
    Step(1);
    EXPECT_TRUE(platform().mediation().IsInitialized());
}
