// The chapter flow's bookkeeping on the fixed clock with the real chapter templates: which
// chapter a level plays, the level analytics and once-only flags, the rating view, the
// interstitial requests per step, and a skip.
#include "StoryFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "game/dressup/MakeupKit.h"
#include "game/story/GameController.h"
#include "game/story/StoryComplete.h"
#include "game/story/StoryData.h"
#include "tests/engine/store/CrashVfs.h"

namespace pd::test {
namespace {

// Takes a controller through the chapter flow with Enter and Leave and reads the effects from the
// stored user data, the logged events and the recorded ad requests. The level is set before Enter,
// because the chapter to load follows from it.
class GameControllerTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        gc = h.world().CreateGameObject("GameController")->AddComponent<game::GameController>();
        h.Step();
    }
    // Enters the level's chapter from the home diary and lets the loading finish.
    void Enter() {
        gc->OnSelectStory();
        h.StepSeconds(1.2f);
    }
    // What a restart does to the loaded chapter: the next entry loads it afresh.
    void Leave() { gc->LoadStoryDiary(); }

    game::GameController* gc = nullptr;
};

TEST_F(GameControllerTest, LevelElevenPlaysChapterOneAndLogsLevelEleven) {
    struct Case {
        int level, story;
    };
    // The cases fit ((level - 1) mod 10) + 1: level 11 gives 10 mod 10 + 1 = 1, and level 20 gives
    // 19 mod 10 + 1 = 10, not 0.
    for (Case c : {Case{1, 1}, Case{3, 3}, Case{11, 1}, Case{12, 2}, Case{20, 10}}) {
        game::UserData::SetCurrentLevel(c.level);
        EXPECT_EQ(game::GameController::GetStoryId(), c.story) << c.level;
    }
    game::UserData::SetCurrentLevel(11);
    Enter();
    ASSERT_NE(gc->CurrentStory(), nullptr);
    // The goal text shows which chapter was really loaded, while the events below must carry the
    // player's level, 11, and not the chapter's number.
    EXPECT_EQ(gc->CurrentStory()->GetTextGoal(), "Dress up for a garden tea party");
    EXPECT_EQ(Count("start_level_11"), 1);
    EXPECT_EQ(Count("Start_story_11"), 1);
    EXPECT_EQ(Count("start_level_1"), 0);
}

TEST_F(GameControllerTest, StartStoryOnceFavorStoryAtTheThirdEntryInARowRatingOnce) {
    game::UserData::SetCurrentLevel(2);
    remoteBools["rating_popup"] = true;
    remoteInts["rating_location"] = 2;
    // The fourth pass matters as much as the third: the count must stay at 1, so the event belongs
    // to the third entry and not to each one after it.
    for (int entry = 1; entry <= 4; ++entry) {
        Enter();
        EXPECT_EQ(Count("Favor_story"), entry >= 3 ? 1 : 0) << "entry " << entry;
        Leave();
    }
    EXPECT_EQ(Count("start_level_2"), 4);
    EXPECT_EQ(Count("Start_story_2"), 1) << "once per install";
    // The comparison is strict: with rating_location at 2, level 2 leaves the flag unset and level
    // 3 sets it.
    EXPECT_FALSE(game::UserData::CheckUniqueKey("IsRated")) << "level 2 is not above rating_location 2";

    game::UserData::SetCurrentLevel(3);
    Enter();
    EXPECT_TRUE(game::UserData::CheckUniqueKey("IsRated"));
    // A battle entry in between starts the row again.
    Leave();
    game::UserData::SetLastScene(2);
    Enter();
    // The row had gone on through five entries, so a value of 1 means that it was restarted and
    // this entry is counted as its first.
    EXPECT_EQ(game::UserData::StoryConsecutive(), 1);
}

TEST_F(GameControllerTest, TheFirstChapterGoesStraightToThePhotoLaterStepsRequestAnInterstitial) {
    game::UserData::SetCurrentLevel(1);
    Enter();
    gc->ProgressStory();
    EXPECT_EQ(gc->CurrentStep(), game::StoryStep::Photo);
    EXPECT_TRUE(interstitials.empty());

    Leave();
    game::UserData::SetCurrentLevel(2);
    Enter();
    ASSERT_EQ(gc->CurrentStep(), game::StoryStep::Dressing);
    gc->ProgressStory();
    // Level 1 made no request, so this single one comes from leaving the dressing step of chapter
    // 2.
    EXPECT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(gc->CurrentStep(), game::StoryStep::Photo);
    // A bare controller builds no kit: the step goes on to the photo.
    EXPECT_EQ(gc->Makeup(), nullptr);
}

TEST_F(GameControllerTest, MakeupOpensOnTheCloseDollClosesOneAndThreeQuarterSecondsLaterAndBackReturnsToTheBook) {
    // The fixture's controller has no kit of its own. One is built here, before the chapter is
    // entered, so that progress from dressing leads to makeup and not to the photo.
    gc->_makeupKit = game::MakeupKit::Build(h.world(), gc->transform(), nullptr);
    ASSERT_NE(gc->Makeup(), nullptr);
    game::UserData::SetCurrentLevel(2);
    Enter();
    game::ModelController* doll = gc->CurrentModel();
    ASSERT_NE(doll, nullptr);
    GameObject* kit = gc->Makeup()->gameObject();
    gc->ProgressStory();
    EXPECT_EQ(gc->CurrentStep(), game::StoryStep::Makeup);
    // Together with the next check this places the opening between 1.2 and 1.3 s after the step
    // began.
    h.StepSeconds(1.2f);
    EXPECT_FALSE(kit->activeSelf()) << "the doll is still on its way";
    h.StepSeconds(0.1f);
    EXPECT_TRUE(kit->activeSelf());
    EXPECT_EQ(doll->transform()->position(), game::GameController::DOLL_MAKEUP_POS);
    EXPECT_FLOAT_EQ(doll->transform()->localScale().x, 4.5f);

    // Back to the book, then into makeup again.
    h.StepSeconds(1.0f);
    gc->BacktrackStep();
    // The step changes at once, while the kit stays visible until it has closed: still there at
    // 1.7 s and gone at 1.8 s.
    EXPECT_EQ(gc->CurrentStep(), game::StoryStep::Dressing);
    h.StepSeconds(1.7f);
    EXPECT_TRUE(kit->activeSelf()) << "closing";
    h.StepSeconds(0.1f);
    EXPECT_FALSE(kit->activeSelf());
    h.StepSeconds(1.0f);
    gc->ProgressStory();
    EXPECT_EQ(gc->CurrentStep(), game::StoryStep::Makeup);
    h.StepSeconds(2.5f);
    ASSERT_TRUE(kit->activeSelf());

    // Continue: a second interstitial request, the kit closes, the doll goes back for its photo.
    size_t before = interstitials.size();
    gc->ProgressStory();
    gc->ProgressStory();  // a second press while the kit closes does nothing
    EXPECT_EQ(interstitials.size(), before + 1);
    h.StepSeconds(1.8f);
    EXPECT_FALSE(kit->activeSelf());
    h.StepSeconds(1.0f);
    EXPECT_EQ(doll->transform()->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(gc->CurrentStep(), game::StoryStep::Photo);
}

TEST_F(GameControllerTest, ASkipAdvancesTheLevelAndLogsTheWinAndTheNextChapterWaitsOffScreen) {
    game::UserData::SetCurrentLevel(2);
    Enter();
    // The skip is flagged before the diary is loaded and the next story prepared, and the level
    // advance and win events are checked after both calls.
    gc->SetIsSkip(true);
    gc->LoadStoryDiary();
    gc->PrepareNextStory();
    EXPECT_EQ(game::UserData::CurrentLevel(), 3);
    EXPECT_EQ(Count("win_level_2"), 1);
    EXPECT_EQ(Count("Finish_story_2"), 1);
    EXPECT_EQ(attributions, (std::vector<std::string>{"completed_level_2"}));
    ASSERT_NE(gc->NextStory(), nullptr);
    Vec3 p = gc->NextStory()->transform()->position();
    EXPECT_EQ(p, game::GameController::STORY_POS + game::GameController::NEXT_STORY_OFFSET);
}

TEST_F(GameControllerTest, TheChaptersCoinsAreStoredWithTheLevelInOneTransaction) {
    game::UserData::SetCurrentLevel(4);
    game::UserData::SetCoin(250);
    Enter();
    gc->PrepareNextStory();
    // Stored before the pop-up is even answered: a kill now loses nothing earned.
    EXPECT_EQ(h.settings().GetInt("CurrentLevel"), 5);
    // 250 coins plus the 100 earned by the chapter. The settings are read directly to show that
    // the sum was stored with the level.
    EXPECT_EQ(h.settings().GetInt("Coin"), 350);
    EXPECT_EQ(gc->TakeEarnedCoins(), game::StoryComplete::kDeclineCoins);
    EXPECT_EQ(gc->TakeEarnedCoins(), 0);  // handed over once

    // A kill at any write of it leaves both or neither.
    CrashVfs::Install();
    int crashes = 0;
    // The nth pass stops the child at its nth write, so the passes move through the store one
    // write at a time until a child finishes undisturbed.
    for (int n = 1; n < 100; ++n) {
        h.settings().SetInt("CurrentLevel", 4);
        h.settings().SetInt("Coin", 250);
        // Closed before the fork so that parent and child each open the settings for themselves.
        // The child works on a copy of the controller, so the parent's is the same for each pass.
        h.settings().Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            h.ReopenSettings();
            // Armed after the settings are open, so that writes made while opening are not
            // counted.
            CrashVfs::ArmAt(n);
            gc->PrepareNextStory();
            h.settings().Close();
            // Leaves at once, without running destructors or the rest of the test program in the
            // child.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "write " << n;
        h.ReopenSettings();
        // The default of -1 makes a lost key match neither of the two allowed pairs.
        const int level = h.settings().GetInt("CurrentLevel", -1), coins = h.settings().GetInt("Coin", -1);
        EXPECT_TRUE((level == 4 && coins == 250) || (level == 5 && coins == 350))
            << "killed at write " << n << ": level " << level << ", " << coins << " coins";
        // A clean exit means that n lies beyond the last write. The new level must then be stored,
        // and there is nothing further to interrupt.
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(level, 5);
            break;
        }
        // Status 9 marks the armed stop; another value would mean that the child ended for a
        // different reason.
        ASSERT_EQ(WEXITSTATUS(status), 9);
        ++crashes;
    }
    // At least two writes must have been interrupted, otherwise the loop would have shown little
    // about a store left half done.
    EXPECT_GT(crashes, 1);
}

TEST_F(GameControllerTest, ThePopUpAddsOnlyTheAdsBonusToWhatWasStoredWithTheLevel) {
    struct Case {
        bool watchAd;
        int coins;  // after the pop-up, from 40
    };
    // From 40 coins, the chapter's 100 give 140 in both cases. Declining adds nothing more, and
    // the ad adds 200, giving 340.
    for (Case c : {Case{false, 140}, Case{true, 340}}) {
        SCOPED_TRACE(c.watchAd ? "ad" : "declined");
        game::UserData::SetCurrentLevel(2);
        game::UserData::SetCoin(40);
        GameObject* root = h.world().CreateGameObject("StoryComplete");
        auto* view = root->AddComponent<game::StoryComplete>();
        view->_btnAds = h.world().CreateGameObject("BtnAds", root->transform());
        view->_btnNothanks = h.world().CreateGameObject("BtnNothanks", root->transform())->AddComponent<CanvasGroup>();
        h.Step();
        // Runs before the pop-up is shown, so the 100 coins are in the balance before there is an
        // answer.
        gc->PrepareNextStory();
        EXPECT_EQ(game::UserData::Coin(), 140);
        view->OnShow();
        h.StepSeconds(2.6f);
        view->ReceiveCoin(c.watchAd ? game::StoryComplete::kAdCoins : game::StoryComplete::kDeclineCoins);
        h.StepSeconds(1.1f);
        EXPECT_EQ(game::UserData::Coin(), c.coins);
        EXPECT_EQ(h.settings().GetInt("CurrentLevel"), 3);
        h.world().Destroy(root);
        h.Step();
    }
}

}  // namespace
}  // namespace pd::test
