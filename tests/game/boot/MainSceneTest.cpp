// The main scene as the game starts it: the interfaces its parts ask each other for are all
// provided, and the HUD's skip reaches the dressing room's effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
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

namespace {

// The house behind the resting furnishing panel: what of the other rooms it hides is left
// out, nothing of the open room, and all of it is back as the panel goes down.
TEST(MainSceneHouseTest, WhatThePanelHidesIsBackWhenItGoes) {
    pd::test::StartedGame s;
    s.settings().SetInt("CurrentLevel", 10);
    s.settings().SetInt("IsFirstOpen", 1);
    s.settings().SetInt("click_doll_house", 1);
    std::string err;
    ASSERT_TRUE(s.Start({}, &err)) << err;
    ASSERT_TRUE(s.harness.StepUntil([&] { return s.harness.LogContains("returning player"); }, 12.0f));
    UIManager* hud = UIManager::Instance();
    DollHouseController* house = DollHouseController::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(house, nullptr);
    hud->OnCLickBuildHome();
    s.harness.StepSeconds(3.5f);
    struct Shown {
        SpriteRenderer* renderer;
        bool enabled;
        std::shared_ptr<Sprite> sprite;
    };
    auto look = [&] {
        std::vector<Shown> out;
        for (SpriteRenderer* r : house->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
            out.push_back({r, r->enabled(), r->sprite()});
        return out;
    };
    const std::vector<Shown> overview = look();
    house->Room(0)->OnCLickRoom();
    s.harness.StepSeconds(1.5f);
    int changed = 0;
    for (const Shown& was : overview) {
        const bool same = was.renderer->enabled() == was.enabled && was.renderer->sprite() == was.sprite;
        if (was.renderer->transform()->IsChildOf(house->Room(0)->transform()))
            EXPECT_TRUE(same) << was.renderer->gameObject()->name() << " of the open room";
        else if (!same) ++changed;
    }
    EXPECT_GT(changed, 0) << "nothing behind the panel was left out";
    ASSERT_NE(house->Panel(), nullptr);
    house->Panel()->OnClickDone();
    s.harness.Step(2);
    for (const Shown& was : overview) {
        EXPECT_EQ(was.renderer->enabled(), was.enabled) << was.renderer->gameObject()->name();
        EXPECT_EQ(was.renderer->sprite(), was.sprite) << was.renderer->gameObject()->name();
    }
}

}  // namespace
