// The medium-rectangle ad and the test-device id.
#include "AdsFixture.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/ads/Utility.h"

using pd::game::Utility;

// Drives the medium rectangle through the app-open manager's ShowMrec and the ad object's own
// Hold, SetPlace and LoadAdMrec, then reads back the banner view and the analytics file.
// BootLoaded comes first in each of these tests, because the view exists only after the ads have
// booted and had time to load. The last tests check the MD5 digest and the device id built from
// it.
class MrecAdTest : public AdsFixture {
protected:
    void BootLoaded(pd::platform::Options o = {}) {
        BootAds(o);
        ads_.appOpen->InitAOA();
        Step(2);
    }
    pd::platform::BannerView* View() { return ads_.mrec->bannerView(); }
    // Reads the whole log again on each call, so the count runs from the start of the test; a
    // total still at 1 after a second show means that show added none.
    int Impressions() {
        int n = 0;
        for (auto& l : Lines("analytics.jsonl"))
            n += l["name"] == "ad_impression" && l["params"]["ad_format"] == "Admob Mrec";
        return n;
    }
};

TEST_F(MrecAdTest, StaysHiddenWhileTheDollHouseIsOpen) {
    BootLoaded();
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsLoaded());
    EXPECT_FALSE(View()->IsVisible()) << "loaded hidden";
    hooks_->dollHouse = true;
    ads_.appOpen->ShowMrec(true);
    EXPECT_FALSE(View()->IsVisible());
    hooks_->dollHouse = false;
    ads_.appOpen->ShowMrec(true);
    EXPECT_TRUE(View()->IsVisible());
    // Each flag is cleared alone and then restored. In the first pass the view starts visible and
    // the call must hide it; in the second it is already hidden and must stay so.
    for (auto* flag : {&hooks_->home, &hooks_->showMrec}) {
        *flag = false;
        ads_.appOpen->ShowMrec(true);
        EXPECT_FALSE(View()->IsVisible());
        *flag = true;
    }
}

TEST_F(MrecAdTest, ShowsOnceAndTheRemoteFlagHidesIt) {
    BootLoaded();
    ads_.appOpen->ShowMrec(true);
    ads_.appOpen->ShowMrec(true);
    EXPECT_TRUE(View()->IsVisible());
    EXPECT_EQ(Impressions(), 1);
    store().SetInt("enable_mrec_admob", 0);
    ads_.appOpen->ShowMrec(true);
    EXPECT_FALSE(View()->IsVisible());
    EXPECT_FALSE(ads_.mrec->isShowedMrec);
}

TEST_F(MrecAdTest, AHeldViewHidesAndComesBackWhereTheGamePutsIt) {
    BootLoaded();
    ads_.appOpen->ShowMrec(true);
    ads_.mrec->Hold(true);  // a pop-up came up
    EXPECT_FALSE(View()->IsVisible());
    EXPECT_TRUE(ads_.mrec->isShowedMrec) << "still asked for";
    ads_.mrec->SetPlace(20, 140);
    ads_.mrec->Hold(false);
    EXPECT_TRUE(View()->IsVisible());
    EXPECT_EQ(View()->xDp(), 20);
    EXPECT_EQ(View()->yDp(), 140);
    EXPECT_EQ(Impressions(), 1);
    // A hide asked for while held is not undone by the release.
    ads_.mrec->Hold(true);
    ads_.appOpen->ShowMrec(false);
    ads_.mrec->Hold(false);
    EXPECT_FALSE(View()->IsVisible());
    // A fresh view starts at the game's place.
    ads_.mrec->LoadAdMrec();
    EXPECT_EQ(View()->yDp(), 140);
}

TEST_F(MrecAdTest, AFailedLoadMakesAFreshHiddenViewThirtySecondsLater) {
    pd::platform::Options o;
    o.ads = "fail";
    BootLoaded(o);
    ads_.appOpen->ShowMrec(true);
    auto* first = View();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ads_.mrec->isReloading());
    // With the load failing inside the boot's 2 s step, 28 s more stays within 30 s of it and 3 s
    // more passes that. The old pointer is only compared from here on, never read.
    Step(28);
    EXPECT_EQ(View(), first);
    Step(3);
    EXPECT_NE(View(), first);
    EXPECT_FALSE(View()->IsVisible());
    EXPECT_FALSE(ads_.mrec->isShowedMrec) << "the fresh view starts hidden, so a later show works";
}

TEST(Md5, MatchesKnownDigests) {
    EXPECT_EQ(Utility::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utility::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utility::Md5Sum("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // 200 bytes span several of MD5's 64-byte blocks, while the strings above fit in one.
    EXPECT_EQ(Utility::Md5Sum(std::string(200, 'a')), "887f30b43b2867f4a9accceee7d16e6c");
    EXPECT_EQ(Utility::TestDeviceId("abc"), "90DAD17FCFF9DC007EECF3757E79146E");
}

using TestDeviceIdTest = AdsFixture;

TEST_F(TestDeviceIdTest, HashesTheDevicesAndroidId) {
    BootAds();
    pd::StartRoutine(ads_.mrec, ads_.mrec->GetTestDeviceId());
    Step(0.1);
    EXPECT_EQ(ads_.mrec->testDeviceId(), Utility::TestDeviceId(platform().SecureSetting("android_id")));
    EXPECT_EQ(ads_.mrec->testDeviceId().size(), 32u);
}
