// The drawn surfaces: the test ad's countdown and close control, the banner strip and the
// consent form, driven by taps through the interface.
#include "SdkFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sdk/MediationManager.h"
#include "platform/AdOverlay.h"
#include "platform/ConsentService.h"
#include "platform/MediationService.h"

using NimbrelSDK::MediationManager;

// Works the overlay through real pointer events, so a test passes only if layout, hit testing and
// the SDK's answer to a click all agree. Visibility and texts are read from the overlay itself.
class OverlayTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Boot reads this when it builds the world, so it has to be set before a test launches.
        withUi_ = true;
    }
    pd::platform::AdOverlay& overlay() { return *rt_->overlay; }
    // Taps the middle of a control, as the mouse would.
    void Tap(pd::Component* control) {
        pd::Rect r;
        // Brings the layout up to date first, as the rectangle read next would otherwise be that
        // of an earlier frame.
        ui_->UpdateCanvases();
        ASSERT_TRUE(ui_->GetScreenRect(control->GetComponent<pd::RectTransform>(), r));
        float x = r.x + r.width / 2, y = r.y + r.height / 2;
        input_->input().Push({pd::PointerEventType::Down, x, y, pd::kMousePointer});
        // Press and release are queued together at the same point, and the frames stepped
        // afterwards deliver them as one click.
        input_->input().Push({pd::PointerEventType::Up, x, y, pd::kMousePointer});
        Step(3.0f / 60);
    }
};

TEST_F(OverlayTest, TheTestAdCountsDownAndClosesWithTheMouse) {
    Boot();
    Step(2);
    EXPECT_FALSE(overlay().fullScreenVisible());
    bool closed = false;
    MediationManager::ShowInterstitials(true, [&](bool ok) { closed = ok; });
    Step(1.0f / 60);
    ASSERT_TRUE(overlay().fullScreenVisible());
    EXPECT_EQ(overlay().countdownText()->text(), "Close in 5");
    // After 2 s and one frame about 2.98 s are left, and the text rounds up to 3.
    Step(2);
    EXPECT_EQ(overlay().countdownText()->text(), "Close in 3");
    Tap(overlay().closeButton());
    EXPECT_TRUE(overlay().fullScreenVisible()) << "the close control waits for the countdown";
    // Together with the earlier steps this passes the five seconds, so the same tap that did
    // nothing before now closes the ad.
    Step(3);
    EXPECT_EQ(overlay().countdownText()->text(), "You can close the ad now");
    Tap(overlay().closeButton());
    EXPECT_FALSE(overlay().fullScreenVisible());
    EXPECT_TRUE(closed);
}

TEST_F(OverlayTest, ARewardedAdClosedEarlyGrantsNothing) {
    Boot();
    Step(2);
    std::vector<bool> results;
    MediationManager::ShowRewarded([&](bool ok) { results.push_back(ok); });
    Step(1);
    EXPECT_EQ(overlay().countdownText()->text(), "Reward in 4");
    // Unlike the interstitial, a rewarded ad can be closed during its countdown, at the price of
    // the reward.
    Tap(overlay().closeButton());
    EXPECT_FALSE(overlay().fullScreenVisible());
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(OverlayTest, BannerStripShowsAtTheBottomWhenAsked) {
    Boot();
    Step(2);
    EXPECT_FALSE(overlay().bannerVisible()) << "loaded hidden";
    MediationManager::ShowBanner(true);
    // The strip follows the request on the next frame, so one is stepped before each look.
    Step(1.0f / 60);
    ASSERT_TRUE(overlay().bannerVisible());
    MediationManager::ShowBanner(false);
    Step(1.0f / 60);
    EXPECT_FALSE(overlay().bannerVisible());
}

TEST_F(OverlayTest, TheConsentFormIsAnsweredByTapping) {
    // Empty means that no answer is given in advance, so the form has to appear. It must be set
    // before Boot.
    defaultConsent_ = "";
    Boot();
    platform().consent().Update({}, nullptr);
    // The consent update needs time to finish before the form can be asked for.
    Step(0.5);
    platform().consent().LoadAndShowConsentFormIfRequired(nullptr);
    Step(1.0f / 60);
    ASSERT_TRUE(overlay().consentVisible());
    Tap(overlay().declineButton());
    EXPECT_FALSE(overlay().consentVisible());
    // The -1 default tells a stored refusal, 0, from no stored answer at all.
    EXPECT_EQ(store().GetInt(pd::platform::ConsentService::kStoreKey, -1), 0);
    // A decline turns personalisation off, not the ads.
    EXPECT_TRUE(platform().consent().CanRequestAds());
    EXPECT_FALSE(platform().consent().CanShowPersonalizedAds());
}
