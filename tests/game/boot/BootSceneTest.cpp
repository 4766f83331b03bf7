// The real boot scene from the build's resources folder, on the null renderer: what the
// player sees from start to hand-over, in game time.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/ui/UIManager.h"
#include "tests/harness/StartedGame.h"

using namespace pd;
using namespace pd::game;
using pd::test::StartedGame;

namespace {

// Boots the real game through a harness and checks what boot leaves behind: loading progress,
// stored settings, log lines, the notice dot and the sound lists. Each test gets its own game from
// the fixture, may write settings before BootGame to stand for a returning player, then steps game
// time and reads the live objects. Which hand-over took place is read from the log, so the tests
// depend on the wording of those messages.
class BootSceneTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test body
    // still runs on afterwards.
    void BootGame() {
        std::string err;
        ASSERT_TRUE(s.Start({}, &err)) << err;
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->loading(), nullptr);
    }
    Image* Fill() {
        GameObject* go = s.world().Find("GameManager/LoadingCanvas/Bar/Fill");
        return go ? go->GetComponent<Image>() : nullptr;
    }
    RectTransform* Star() {
        GameObject* go = s.world().Find("GameManager/LoadingCanvas/Bar/Star");
        return go ? go->GetComponent<RectTransform>() : nullptr;
    }
    // Counts matching lines, not matches: each comparison adds 0 or 1, so a line holding the text
    // twice still counts once.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& l : s.harness.logLines()) n += l.find(text) != std::string::npos;
        return n;
    }

    StartedGame s;
    // Borrowed from the running game and null until BootGame has set it.
    GameManager* gm = nullptr;
};

TEST_F(BootSceneTest, FreshInstallFillsTheBarThenHandsOverBehindTheSplash) {
    BootGame();
    Image* fill = Fill();
    RectTransform* star = Star();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(fill->type(), ImageType::Filled);
    EXPECT_EQ(fill->fillMethod(), FillMethod::Horizontal);
    EXPECT_NE(fill->sprite(), nullptr);
    s.harness.StepSeconds(1.0f);
    EXPECT_TRUE(gm->IsLoading);
    float at1 = fill->fillAmount();
    EXPECT_GT(at1, 0.1f);
    EXPECT_LT(at1, 0.4f);
    EXPECT_EQ(s.world().activeScene()->name, "Main");
    // Photograph count, rooms and the first-run resets are in the store.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(s.settings().GetInt("doll_in_room" + std::to_string(r), 0), -2);
    // The fallback of -1 differs from the expected 0, so a key that was never written fails here.
    EXPECT_EQ(s.settings().GetInt("IsTutMakeup", -1), 0);
    s.harness.StepSeconds(4.0f);
    float at5 = fill->fillAmount();
    // 1 s plus 4 s of steps make the 5 s given to the curve.
    EXPECT_NEAR(at5, gm->loading()->Progress(5.0f), 0.02f);
    EXPECT_GT(at5, at1);
    // The star travels with the bar, from -215 towards 215.
    EXPECT_NEAR(star->anchoredPosition().x, -215.0f + 430.0f * at5, 3.0f);

    ASSERT_TRUE(s.harness.StepUntil([&] { return !gm->IsLoading; }, 6.0f));
    // The tolerance is two and a half frames at 60 per second, about 0.042 s around the 10 s mark.
    EXPECT_NEAR(s.world().time().time, 10.0f, 2.5f / 60.0f);
    auto* ui = s.world().FindObjectOfType<UIManager>();
    ASSERT_NE(ui, nullptr);
    CanvasGroup* cover = ui->splashScreen();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->gameObject()->activeSelf());
    // These steps add up from the end of loading: 0.25 s finds the cover half opaque, 0.55 s finds
    // the loading screen inactive beneath it, and 1.15 s finds the cover gone.
    s.harness.StepSeconds(0.25f);
    EXPECT_NEAR(cover->alpha(), 0.5f, 0.1f);
    s.harness.StepSeconds(0.3f);
    EXPECT_FALSE(gm->loading()->gameObject()->activeInHierarchy());
    s.harness.StepSeconds(0.6f);
    EXPECT_FALSE(cover->gameObject()->activeSelf());
    // Exactly one line, so a hand-over that ran twice would fail.
    EXPECT_EQ(LogCount("new player, opening doll selection"), 1);
    EXPECT_FALSE(gm->IsHome);
    EXPECT_TRUE(ui->IsEnable);
}

TEST_F(BootSceneTest, ReturningPlayerGetsTheHomeHandOver) {
    // Written before the boot, so the hand-over finds a level already reached.
    s.settings().SetInt("CurrentLevel", 2);
    s.settings().SetInt("doll_in_room2", 0);
    BootGame();
    ASSERT_TRUE(s.harness.StepUntil([&] { return LogCount("returning player") == 1; }, 12.0f));
    EXPECT_TRUE(gm->IsHome);
    // A first-run reset would have left -2 here, and a lost key would read 99.
    EXPECT_EQ(s.settings().GetInt("doll_in_room2", 99), 0);
    EXPECT_EQ(LogCount("new player"), 0);
}

TEST_F(BootSceneTest, TheDollHouseNoticeDotFollowsTheLevel) {
    BootGame();
    Transform* t = gm->transform()->Find("UIManager/HUD/BtnBuild/Noti");
    ASSERT_NE(t, nullptr);
    GameObject* dot = t->gameObject();
    gm->CheckNotiDollHouse();
    EXPECT_FALSE(dot->activeSelf());
    s.settings().SetInt("CurrentLevel", 2);
    // The dot is checked again only after this second call, which picks up the level just stored.
    gm->CheckNotiDollHouse();
    EXPECT_TRUE(dot->activeSelf());
}

TEST_F(BootSceneTest, TheHomeMusicPlaysFromTheHandOverAndFollowsTheMusicSetting) {
    if (!std::filesystem::exists(Resources::Root(s.world()) / "Sounds/index.json")) GTEST_SKIP() << "sounds not baked";
    s.settings().SetInt("CurrentLevel", 2);
    BootGame();
    SFXManager* sfx = SFXManager::Instance();
    ASSERT_NE(sfx, nullptr);
    ASSERT_TRUE(s.harness.StepUntil([&] { return LogCount("returning player") == 1; }, 12.0f));
    ASSERT_NE(sfx->musicAudio(), nullptr);
    EXPECT_TRUE(sfx->musicAudio()->IsPlaying());
    UserData::SetIsMusic(false);
    // Called after each change of the setting, so the same call is expected to stop the music when
    // it is off and start it when it is on.
    sfx->PlayMusic();
    EXPECT_FALSE(sfx->musicAudio()->IsPlaying());
    UserData::SetIsMusic(true);
    sfx->PlayMusic();
    EXPECT_TRUE(sfx->musicAudio()->IsPlaying());
}

TEST_F(BootSceneTest, SoundIndexFillsEveryList) {
    BootGame();
    SFXManager* sfx = SFXManager::Instance();
    ASSERT_NE(sfx, nullptr);
    // With the art baked the index is there; without it the lists stay empty and say so.
    if (!std::filesystem::exists(Resources::Root(s.world()) / "Sounds/index.json")) GTEST_SKIP() << "sounds not baked";
    EXPECT_EQ(sfx->listSound().size(), static_cast<size_t>(Configs::SOUND_COUNT));
    EXPECT_EQ(sfx->listBg().size(), 3u);
    EXPECT_FALSE(sfx->listStar().empty());
    for (auto& c : sfx->listSound()) EXPECT_NE(c, nullptr);
}

}  // namespace
