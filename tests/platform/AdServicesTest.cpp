// The local ad mediation, the ad network and the full-screen test ad.
#include "PlatformFixture.h"
#include "platform/AdNetworkService.h"
#include "platform/AdScreen.h"
#include "platform/MediationService.h"

using namespace pd::platform;

// An ad of the default kind refuses to close early: Close returns false, onClosed stays silent and
// the ad remains on the screen.
TEST(AdScreen, CloseControlWorksOnlyAfterTheCountdown) {
    AdScreen screen;
    bool closed = false, completed = false;
    FullScreenAd ad;
    ad.countdown = 5;
    ad.onClosed = [&](bool c) {
        closed = true;
        completed = c;
    };
    ASSERT_TRUE(screen.Show(ad));
    EXPECT_FALSE(screen.Show(ad)) << "one ad at a time";
    screen.Tick(2.2f);
    // Seconds are rounded up for display: 5 - 2.2 leaves 2.8, shown as 3.
    EXPECT_EQ(screen.SecondsLeft(), 3);
    EXPECT_FALSE(screen.Close());
    EXPECT_FALSE(closed);
    // 5.2 s in total, past the countdown; the display stops at 0 and does not go negative.
    screen.Tick(3.0f);
    EXPECT_EQ(screen.SecondsLeft(), 0);
    EXPECT_TRUE(screen.Close());
    EXPECT_TRUE(closed && completed);
    EXPECT_FALSE(screen.IsShowing());
}

// Closing and earning are separate here: Close succeeds after 2 s without a reward, and watching
// exactly the 5 s of the countdown already counts as complete.
TEST(AdScreen, RewardedEarnsOnlyWhenWatchedToTheEnd) {
    for (float watched : {2.0f, 5.0f}) {
        AdScreen screen;
        int rewards = 0;
        FullScreenAd ad;
        ad.kind = FullScreenKind::Rewarded;
        ad.countdown = 5;
        ad.onCompleted = [&] { ++rewards; };
        screen.Show(ad);
        screen.Tick(watched);
        EXPECT_TRUE(screen.Close()) << "a rewarded ad can be left at any time";
        EXPECT_EQ(rewards, watched >= 5 ? 1 : 0) << watched;
    }
}

// The constructor argument is the time after which the screen closes the ad without a Close call:
// still open at 1.9 s, closed at 2.1 s.
TEST(AdScreen, AutocloseClosesByItself) {
    AdScreen screen(2.0f);
    bool closed = false;
    FullScreenAd ad;
    ad.onClosed = [&](bool) { closed = true; };
    screen.Show(ad);
    screen.Tick(1.9f);
    EXPECT_FALSE(closed);
    screen.Tick(0.2f);
    EXPECT_TRUE(closed);
}

using MediationServiceTest = PlatformFixture;

TEST_F(MediationServiceTest, LoadsAnswerAsTheFillModeSays) {
    for (const char* mode : {"fill", "nofill", "fail"}) {
        SCOPED_TRACE(mode);
        Options o;
        o.ads = mode;
        auto& p = Start(o);
        auto& m = p.mediation();
        int ready = 0, failed = 0, rewardedAvailable = 0;
        AdError last;
        m.onInterstitialReady.Connect([&] { ++ready; });
        m.onInterstitialLoadFailed.Connect([&](const AdError& e) {
            ++failed;
            last = e;
        });
        m.onRewardedAvailable.Connect([&] { ++rewardedAvailable; });
        m.Init("app-key-0001");
        m.LoadInterstitial();  // waits for the initialisation
        // Initialisation and loading run one after the other, so the answer is due after the sum
        // of both delays. This stops 0.1 s short of it, and the next step ends 0.1 s past it.
        Step(MediationService::kInitDelay + MediationService::kLoadDelay - 0.1);
        EXPECT_EQ(ready + failed, 0);
        Step(0.2);
        bool fills = std::string(mode) == "fill";
        // Exactly one of the two answers arrives in each mode.
        EXPECT_EQ(ready, fills ? 1 : 0);
        EXPECT_EQ(failed, fills ? 0 : 1);
        // No rewarded ad was asked for in this test; its availability is announced without a load
        // call.
        EXPECT_EQ(rewardedAvailable, fills ? 1 : 0);
        if (!fills) {
            EXPECT_EQ(last.code, std::string(mode) == "nofill" ? 509 : 510);
        }
        // The listeners hold references to this turn's counters, so the services must go before
        // those leave scope. The next turn then starts its own with another mode.
        services_.reset();
    }
}

TEST_F(MediationServiceTest, InterstitialDisplayReportsAnImpressionAndClosesAfterCountdown) {
    auto& p = Start();
    auto& m = p.mediation();
    std::vector<std::string> events;
    std::vector<ImpressionData> impressions;
    m.onInterstitialOpened.Connect([&] { events.push_back("opened"); });
    m.onInterstitialClosed.Connect([&] { events.push_back("closed"); });
    m.onImpression.Connect([&](const ImpressionData& d) { impressions.push_back(d); });
    m.Init("app-key-0001");
    m.LoadInterstitial();
    // Two seconds cover the initialisation and the load.
    Step(2);
    ASSERT_TRUE(m.IsInterstitialReady());
    m.ShowInterstitial();
    ASSERT_TRUE(p.adScreen().IsShowing());
    // The impression is reported when the ad appears, not when it is closed.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adUnit, "interstitial");
    EXPECT_GT(impressions[0].revenue, 0);
    EXPECT_EQ(impressions[0].adNetwork, kTestNetworkName);
    Step(1);
    EXPECT_FALSE(p.adScreen().Close());
    // Together with the second before, this is longer than the countdown, so the same Close that
    // was refused now succeeds.
    Step(AdScreen::kInterstitialSeconds);
    EXPECT_TRUE(p.adScreen().Close());
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    // Showing uses up the loaded ad, and no new one is loaded by itself.
    EXPECT_FALSE(m.IsInterstitialReady()) << "the game loads the next one";
}

TEST_F(MediationServiceTest, BannerSitsAtTheBottomEdgeAndReportsWhenShown) {
    auto& p = Start();
    auto& m = p.mediation();
    int impressions = 0;
    m.onImpression.Connect([&](const ImpressionData&) { ++impressions; });
    m.Init("app-key-0001");
    m.LoadBanner("SMART", BannerPosition::Bottom);
    // Hidden before loading has finished: the load still completes, but the impression waits for
    // DisplayBanner.
    m.HideBanner();
    Step(2);
    EXPECT_TRUE(m.IsBannerLoaded());
    EXPECT_EQ(impressions, 0) << "hidden banners earn nothing";
    m.DisplayBanner();
    EXPECT_EQ(impressions, 1);
    PixelRect r = m.BannerRect(1080, 1920);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 1080);
    EXPECT_EQ(r.h, 150);
    // The lower edge touches the bottom of the screen: with a height of 150 the banner starts at
    // 1770.
    EXPECT_EQ(r.y + r.h, 1920);
}

using AdNetworkTest = PlatformFixture;

TEST_F(AdNetworkTest, AppOpenAdShowsOnceAndPaysInMicros) {
    auto& p = Start();
    bool initialised = false;
    p.adNetwork().Initialize([&] { initialised = true; });
    Step(0.5);
    ASSERT_TRUE(initialised);
    std::shared_ptr<AppOpenAd> ad;
    // A failed load would leave the pointer empty, which the assertion below catches, so the error
    // itself is ignored.
    p.adNetwork().LoadAppOpenAd("unit", [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError>) { ad = a; });
    Step(1.1);
    ASSERT_TRUE(ad && ad->CanShowAd());
    long long paid = 0;
    int closed = 0;
    ad->onAdPaid.Connect([&](const AdValue& v) { paid = v.valueMicros; });
    ad->onAdFullScreenContentClosed.Connect([&] { ++closed; });
    ad->Show();
    // Payment is reported as soon as the ad is shown, and from then on the same ad cannot be shown
    // again.
    EXPECT_EQ(paid, AppOpenAd::kValueMicros);
    EXPECT_FALSE(ad->CanShowAd());
    // Runs 0.1 s past the countdown so that Close is accepted.
    Step(AdScreen::kAppOpenSeconds + 0.1);
    p.adScreen().Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworkTest, MediumRectangleStaysOnScreen) {
    auto& p = Start();
    auto view = p.adNetwork().CreateBannerView("mrec", AdSize::MediumRectangle(), 100, 55);
    // The 300 x 250 box becomes 900 x 750, a scale of 3, so the offset 55 becomes 165. An x of 100
    // would become 300 and end at 1200, beyond the 1080 wide screen, so x is held at 1080 - 900 =
    // 180.
    PixelRect r = view->ScreenRect(1080, 1920);
    EXPECT_EQ(r.w, 900);
    EXPECT_EQ(r.h, 750);
    EXPECT_EQ(r.y, 165);
    EXPECT_EQ(r.x, 180) << "pushed left so the whole box is on the screen";
}
