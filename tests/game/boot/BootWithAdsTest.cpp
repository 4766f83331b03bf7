// The game started the way the app starts it (boot scene, then the SDK, then the ad
// controllers), on the local platform services:
// consent, the app-open ad and the hand-over's banner and medium rectangle.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/sdk/Install.h"
#include "game/sdk/MediationManager.h"
#include "platform/MediationService.h"
#include "platform/Options.h"
#include "platform/PlatformServices.h"
#include "tests/harness/StartedGame.h"

using namespace pd;
using namespace pd::game;

namespace {

class BootWithAdsTest : public ::testing::Test {
protected:
    void Start(const std::string& consent = "accept", float autoclose = 1.0f) {
        std::string err;
        platform::Options o = s.Services();
        o.ads = "fill";
        o.adAutoclose = autoclose;
        o.consent = consent;
        ASSERT_TRUE(s.Start({.services = o}, &err)) << err;
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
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

    pd::test::StartedGame s;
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

TEST_F(BootWithAdsTest, AFullScreenAdHoldsGameTimeAndSoundsUntilItCloses) {
    s.settings().SetInt("CurrentLevel", 2);
    s.settings().SetInt("IsFirstOpen", 1);
    Start("accept", 2.0f);
    auto* p = platform::PlatformServices::Of(s.world());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(
        s.harness.StepUntil([&] { return LogCount("returning player") > 0 && !p->adScreen().IsShowing(); }, 15.0f))
        << Log();
    ASSERT_TRUE(s.harness.StepUntil([&] { return p->mediation().IsInterstitialReady(); }, 5.0f));

    // A story sequence and a tween on game time, as the chapter's scene runs them.
    GameObject* actor = s.world().CreateGameObject("Actor");
    Tweens::MoveX(actor->transform(), 10.0f, 4.0f).SetEase(Ease::Linear);
    s.harness.StepSeconds(1.0f);
    const float xBefore = actor->transform()->position().x;

    NimbrelSDK::MediationManager::ShowInterstitials(true);
    ASSERT_TRUE(s.harness.StepUntil([&] { return p->adScreen().IsShowing(); }, 1.0f));
    EXPECT_EQ(s.world().time().timeScale, 0.0f);
    const double gameTime = s.world().time().time;
    SFXManager* sfx = SFXManager::Instance();
    ASSERT_NE(sfx, nullptr);
    for (AudioSource* a : {sfx->musicAudio(), sfx->soundAudio(), sfx->dialogAudio(), sfx->scriptedAudio()})
        if (a) {
            EXPECT_TRUE(a->IsPaused());
        }

    // A pausing pop-up opened over the ad's time keeps the game paused after the ad.
    gm->PauseGame(true);
    s.harness.StepSeconds(1.0f);
    EXPECT_EQ(s.world().time().time, gameTime);
    EXPECT_FLOAT_EQ(actor->transform()->position().x, xBefore);
    ASSERT_TRUE(s.harness.StepUntil([&] { return !p->adScreen().IsShowing(); }, 3.0f));
    s.harness.Step();
    EXPECT_EQ(s.world().time().timeScale, 0.0f);
    EXPECT_FALSE(sfx->musicAudio()->IsPaused());
    gm->PauseGame(false);
    EXPECT_EQ(s.world().time().timeScale, 1.0f);

    // It goes on from where it stood.
    s.harness.Step();
    EXPECT_GT(actor->transform()->position().x, xBefore);
    EXPECT_LT(actor->transform()->position().x, xBefore + 0.1f);
    for (AudioSource* a : {sfx->dialogAudio(), sfx->scriptedAudio()})
        if (a) {
            EXPECT_FALSE(a->IsPaused());
        }
}

}  // namespace
