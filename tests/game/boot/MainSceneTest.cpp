// The main scene as the game starts it: the interfaces its parts ask each other for are all
// provided, and the HUD's skip reaches the dressing room's effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story/GameController.h"
#include "game/ui/Hud.h"
#include "game/ui/UIManager.h"
#include "tests/harness/StartedGame.h"

using namespace pd;
using namespace pd::game;

namespace {

std::string Join(const std::vector<std::string>& names) {
    std::string all;
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A returning player: the hand-over opens the home diary.
        s.settings().SetInt("CurrentLevel", 2);
        s.settings().SetInt("IsFirstOpen", 1);
        std::string err;
        ASSERT_TRUE(s.Start({}, &err)) << err;
        ASSERT_TRUE(s.harness.StepUntil([&] { return s.harness.LogContains("returning player"); }, 12.0f));
        ASSERT_EQ(s.world().activeScene()->name, "Main");
    }

    pd::test::StartedGame s;
};

TEST_F(MainSceneTest, EveryInterfaceTheHudTheStoryAndTheDressingAskForHasAProvider) {
    const Services& services = s.world().services();
    struct Asker {
        const char* name;
        std::vector<std::string> unprovided;
    };
    for (const Asker& a : {Asker{"HUD", services.Unprovided(UIManager::RequiredHooks{})},
                           Asker{"story", services.Unprovided(GameController::RequiredHooks{})},
                           Asker{"dressing", services.Unprovided(BookController::RequiredHooks{})}})
        EXPECT_TRUE(a.unprovided.empty()) << a.name << " asks for " << Join(a.unprovided);
    EXPECT_NE(FindDollOwner(s.world()), nullptr) << "the dressing room has no doll owner";
}

// Skipping a chapter while the end-of-chapter emotes wait for their turn: neither plays.
TEST_F(MainSceneTest, SkippingTheChapterStopsTheWaitingEmotes) {
    ObjectsManager* om = ObjectsManager::Instance();
    auto* hud = UIManager::Instance();
    ASSERT_NE(om, nullptr);
    ASSERT_NE(hud, nullptr);
    ParticleSystem* haha = om->_effHaha.Get();
    ParticleSystem* love = om->_effLove.Get();
    ASSERT_NE(haha, nullptr);
    ASSERT_NE(love, nullptr);
    om->ActiveEffWhenDone(true);
    s.harness.StepSeconds(1.0f);  // of the emotes' 2 s wait
    hud->OnCLickSkipStory();      // the first skip is free
    s.harness.StepSeconds(2.0f);
    EXPECT_FALSE(haha->isPlaying());
    EXPECT_FALSE(love->isPlaying());
}

// The skip goes once the diary starts writing the chapter's page, so the narration is never cut
// off and never runs on over the completion pop-up.
TEST(MainSceneWithAdsTest, TheSkipButtonLeavesWhenTheDiaryStartsWriting) {
    pd::test::StartedGame s;
    s.settings().SetInt("CurrentLevel", 2);
    s.settings().SetInt("IsFirstOpen", 1);
    game::StartOptions options;
    options.services = s.Services();
    options.services->consent = "accept";
    options.services->adAutoclose = 0.5f;
    std::string err;
    ASSERT_TRUE(s.Start(options, &err)) << err;
    ASSERT_TRUE(s.harness.StepUntil([&] { return s.harness.LogContains("returning player"); }, 12.0f));
    auto* hud = UIManager::Instance();
    auto* story = GameController::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->CurrentStory(), nullptr);
    hud->SetHudScreen(HudScreen::Chapter);  // the chapter's scene has played
    hud->ActiveButtonSkipStory(true);
    ASSERT_TRUE(hud->btnSkip()->activeSelf());
    story->DoneStory();
    EXPECT_FALSE(hud->btnSkip()->activeSelf());
}

}  // namespace
