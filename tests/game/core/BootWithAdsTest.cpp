// The boot scene with the SDK and the ad controllers joined the way the app joins them
// (boot scene, then the SDK, then the ad controllers), on the local platform services:
// consent, the app-open ad and the hand-over's banner and medium rectangle.
#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "game/ads/AdsBoot.h"
#include "game/core/GameBoot.h"
#include "game/sdk/Install.h"
#include "platform/Options.h"

using namespace pd;
using namespace pd::game;

namespace {

class BootWithAdsTest : public ::testing::Test {
protected:
    void Start(const std::string& consent = "accept") {
        std::string err;
        ASSERT_TRUE(game::Boot(s.world(), &err)) << err;
        platform::Options o;
        o.ads = "fill";
        o.adAutoclose = 1.0f;
        o.consent = consent;
        o.dataDir = s.harness.dataDir().string();
        o.resourcesDir = Resources::DefaultRoot().string();
        o.settings = &s.settings();
        o.device = &s.harness.device();
        sdk = NimbrelSDK::Install(s.world(), o);
        InstallAdControllers(s.world());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override {
        s.world().Clear();
        sdk.reset();
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& l : s.harness.logLines()) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string Log() const {
        std::string all;
        for (auto& l : s.harness.logLines()) all += l + "\n";
        return all;
    }

    pd::test::CoreServices s;
    std::unique_ptr<NimbrelSDK::Runtime> sdk;
    GameManager* gm = nullptr;
};

TEST_F(BootWithAdsTest, FreshInstallEndsTheLoadingOnceAndOpensDollSelection) {
    Start();
    ASSERT_TRUE(s.harness.StepUntil([&] { return LogCount("opening doll selection") > 0; }, 12.0f)) << Log();
    s.harness.StepSeconds(3.0f);
    EXPECT_EQ(LogCount("GameManager: loading done"), 1) << Log();
    EXPECT_EQ(LogCount("returning player"), 0);
    EXPECT_EQ(LogCount("AOA: Showing app open ad."), 0);  // not over a first launch
    EXPECT_EQ(s.settings().GetInt("IsFirstOpen", 0), 1);
    EXPECT_FALSE(gm->IsHome);
    EXPECT_EQ(s.world().time().timeScale, 1.0f);  // the consent step resumed the game
}

TEST_F(BootWithAdsTest, ReturningPlayerAsksForTheBannerAndTheMediumRectangle) {
    s.settings().SetInt("CurrentLevel", 2);
    s.settings().SetInt("IsFirstOpen", 1);
    Start();
    ASSERT_TRUE(s.harness.StepUntil([&] { return LogCount("returning player") > 0; }, 12.0f)) << Log();
    s.harness.StepSeconds(3.0f);
    EXPECT_EQ(LogCount("GameManager: loading done"), 1) << Log();
    EXPECT_GE(LogCount("Show Mrec: True"), 1) << Log();
    EXPECT_TRUE(gm->IsHome);
    // The app-open ad covered the end of the loading screen; its closing ended it.
    EXPECT_EQ(LogCount("AOA: Showing app open ad."), 1) << Log();
}

TEST_F(BootWithAdsTest, DeclinedConsentStillBootsWithNonPersonalisedAds) {
    Start("decline");
    s.harness.Step();
    EXPECT_TRUE(gm->IsLoading);
    ASSERT_TRUE(s.harness.StepUntil([&] { return !gm->IsLoading; }, 12.0f)) << Log();
    // Remote values still arrive without consent; with no app-open ad they end the loading
    // before the bar does.
    EXPECT_LT(s.world().time().time, 10.0f);
    ASSERT_TRUE(s.harness.StepUntil([&] { return LogCount("opening doll selection") > 0; }, 2.0f)) << Log();
    EXPECT_EQ(LogCount("AOA: Initializing"), 1) << Log();
    EXPECT_GE(LogCount("mediation: consent not given"), 1) << Log();
    EXPECT_EQ(s.world().time().timeScale, 1.0f);
}

}  // namespace
