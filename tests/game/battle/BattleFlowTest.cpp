// One battle in the battle scene on the fixed clock, with the ad side watched: the theme draw,
// the side choice, the name spin, dress-up and makeup, the classic judging and the result; and
// the analytics that only the first battles send.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleViews.h"
#include "game/battle/ThemeRandomize.h"
#include "game/boot/GameBoot.h"
#include "game/core/SFXManager.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/localization/LanguageEvent.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {
namespace {

// Plays battles in the real battle scene while a probe stands in for the ad side and records the
// analytics events. The fixture keeps the probe, a fake interface and the user data alive across
// scene loads, and Enter then loads the scene and returns its controller. Each test drives that
// controller through its phases with the calls a player's taps would make, stepping a fixed clock
// until the expected phase comes. Stored counters decide which events a battle sends, so a test
// that needs other values sets them before Enter.
class BattleAdsProbe : public Component, public game::AdsHooks {
    PD_COMPONENT(BattleAdsProbe)
public:
    std::vector<std::string>* events = nullptr;
    std::map<std::string, bool>* remote = nullptr;
    // Answers at once with false, so a flow that waits for a rewarded ad goes on as if none was
    // earned.
    void ShowRewarded(std::function<void(bool)> cb) override {
        if (cb) cb(false);
    }
    void ShowInterstitialOnFlip() override {}
    bool IsShowingAds() override { return false; }
    void ShowMrec(bool) override {}
    void LogEvent(const std::string&) override {}
    // Looking up an unknown key adds it as false, so a remote flag is off unless a test puts it in
    // the map.
    bool RemoteBool(const std::string& key) override { return remote && (*remote)[key]; }
    void TrackEvent(const std::string& name) override {
        if (events) events->push_back(name);
    }

protected:
    // The game finds the ad side through the world's services, so the probe registers itself under
    // the interface and withdraws when destroyed, leaving no pointer to a dead component.
    void Awake() override { world().services().Provide<game::AdsHooks>(this); }
    void OnDestroy() override { world().services().Withdraw<game::AdsHooks>(this); }
};

class BattleFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterTypes();
        // The type registry outlives a single test, so the probe is registered only when an
        // earlier test has not done it.
        if (!TypeRegistry::Get().Find("BattleAdsProbe")) TypeBuilder<BattleAdsProbe>("BattleAdsProbe");
        h.world().SetBuildList(game::kBuildList);
        h.world().SetSceneLoader(Resources::SceneLoader());
        GameObject* keep = h.world().CreateGameObject("Ads");
        // Enter loads another scene, and without this the probe and the fake interface would go
        // with the old one.
        h.world().DontDestroyOnLoad(keep);
        keep->AddComponent<game::LanguageEvent>();
        keep->AddComponent<FakeUi>()->fade = 0;
        auto* probe = keep->AddComponent<BattleAdsProbe>();
        // Set only after the component exists; until then both pointers are null, which is why the
        // probe checks them before use.
        probe->events = &events;
        probe->remote = &remote;
        GameObject* ud = h.world().CreateGameObject("UserData");
        h.world().DontDestroyOnLoad(ud);
        ud->AddComponent<game::UserData>();
        // Fixes the random draws of the run, so each test meets the same battle every time.
        Random::Seed(1);
    }
    // Loads the battle scene and steps to its first frame.
    game::BattleController* Enter() {
        h.world().LoadSceneAsync(static_cast<int>(game::Configs::SCENE_INDEX::BATTLE));
        // A failed expectation does not stop the test here, so the result may be null and callers
        // assert on it before use.
        EXPECT_TRUE(h.StepUntil([] { return game::BattleController::Instance() != nullptr; }, 5));
        h.Step(2);
        return game::BattleController::Instance();
    }
    float Now() { return static_cast<float>(h.world().time().time); }
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    bool StepTo(game::BattleController* bc, game::BattleController::Phase phase, float seconds) {
        return h.StepUntil([bc, phase] { return bc->CurrentPhase() == phase; }, seconds);
    }

    // A step that divides the spin's 0.075 s, so every wait ends on a frame.
    static HarnessOptions Clock() {
        HarnessOptions o;
        // One name of the spin takes 0.075 / 0.025 = 3 steps, and a 0.5 s wait takes 20.
        o.fixedDt = 0.025f;
        return o;
    }
    GameHarness h{Clock()};
    // Built from the harness's host, so the harness has to be declared before it.
    game::Session session{h.host()};
    std::vector<std::string> events;
    std::map<std::string, bool> remote;
};

TEST_F(BattleFlowTest, OneClassicBattleFromTheDrawToTheResult) {
    using Phase = game::BattleController::Phase;
    game::BattleController* bc = Enter();
    ASSERT_NE(bc, nullptr);
    ASSERT_NE(bc->Randomizer(), nullptr);
    // The first battle of an install: theme 3 on the left, 1 on the right.
    EXPECT_EQ(bc->Randomizer()->Drawn(), (std::array<int, 2>{3, 1}));
    // The battle is counted on entering the scene, before a theme is revealed or a side chosen.
    EXPECT_EQ(game::UserData::BattleCount(), 1);
    EXPECT_TRUE(Has("Setup_battle_1"));
    ASSERT_NE(bc->LoadedTheme(0), nullptr);
    EXPECT_EQ(bc->LoadedTheme(0)->_name, "Winter");

    float tap = Now();
    bc->Randomizer()->OnClickReveal();
    ASSERT_TRUE(StepTo(bc, Phase::ChooseSide, 6));
    // The tolerance of 0.05 s is two steps of the clock.
    EXPECT_NEAR(Now() - tap, 4.25f, 0.05f) << "3.75 s of rolling, then the slash's 0.5 s";

    float chosen = Now();
    bc->SelectTheme(0);
    EXPECT_TRUE(Has("Start_battle_1_Winter"));
    ASSERT_TRUE(StepTo(bc, Phase::DressUp, 5));
    // 30 names at 0.075 s make 2.25 s, and 0.5 s more gives 2.75 s from the choice to dress-up.
    EXPECT_NEAR(Now() - chosen, 30 * 0.075f + 0.5f, 0.1f);
    ASSERT_EQ(bc->SpunNames().size(), 30u);
    EXPECT_EQ(bc->UI()->BotName(), bc->SpunNames().back()) << "the opponent is the 30th name shown";
    ASSERT_NE(bc->CurrentModel(), nullptr);
    ASSERT_NE(bc->BotModel(), nullptr);
    EXPECT_NE(bc->CurrentModel(), bc->BotModel());

    // The opponent is dressed off the stage meanwhile.
    h.StepSeconds(1.0f);
    EXPECT_FALSE(bc->BotModel()->GetAllItem().empty());
    EXPECT_EQ(bc->BotModel()->transform()->position().x, 50.0f);

    bc->ProgressBattle();
    ASSERT_TRUE(StepTo(bc, Phase::Makeup, 1));
    // The phase turns to makeup before the kit is enabled, so the next ProgressBattle waits for
    // the kit itself.
    ASSERT_TRUE(h.StepUntil([bc] { return bc->Makeup()->IsEnable(); }, 4));
    bc->ProgressBattle();
    // From makeup to the result, some background fills the screen.
    auto backdrop = [bc] {
        auto shown = [](GameObject* g) { return g && g->activeInHierarchy(); };
        // The selected background may be unset, so a null counts as not shown and either split
        // half can still fill the screen.
        SpriteRenderer* selected = bc->_selectedBg.Get();
        return shown(selected ? selected->gameObject() : nullptr) || shown(bc->BgSplits()[0]->gameObject()) ||
               shown(bc->BgSplits()[1]->gameObject());
    };
    int bare = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The backdrop is checked before the phase is compared, so the frame that reaches the
            // result is counted too.
            bare += backdrop() ? 0 : 1;
            return bc->CurrentPhase() == Phase::Result;
        },
        60));
    EXPECT_EQ(bare, 0) << "frames with no background behind the dolls";
    auto p = bc->PlayerScore(), b = bc->BotScore();
    int rank = bc->LastRank();
    EXPECT_EQ(rank, game::battle::RankOf(p[0] + p[1] + p[2], b[0] + b[1] + b[2])) << "every classic judge counts";
    EXPECT_EQ(bc->UI()->PlayerScore[0], p[0] + p[1] + p[2]);
    EXPECT_EQ(bc->UI()->PlayerScore[1], b[0] + b[1] + b[2]);
    EXPECT_TRUE(Has("Finish_battle_1_Winter"));
    EXPECT_EQ(bc->BotModel(), nullptr) << "the opponent is gone by the time the result shows";

    float shown = Now();
    ASSERT_TRUE(h.StepUntil([bc] { return bc->ResultUI()->ButtonsReady(); }, 6));
    // A win has its buttons after 0.5 + 3.5 = 4 s, a loss or a tie after 3.5 s, both inside the 6
    // s limit above.
    EXPECT_NEAR(Now() - shown, 0.5f + game::battle::ResultWait(rank), 0.05f);
}

TEST_F(BattleFlowTest, GettingReadyMusicUntilTheShowThenTheShowsOwnToTheResult) {
    using Phase = game::BattleController::Phase;
    // The sound manager is made before Enter and kept across the load, so it is there when the
    // battle scene starts its music.
    GameObject* sound = h.world().CreateGameObject("SFX");
    h.world().DontDestroyOnLoad(sound);
    auto* sfx = sound->AddComponent<game::SFXManager>();
    ASSERT_EQ(sfx->listBg().size(), 3u) << "home, getting ready, the show";
    // The track the music plays now: its place in the list, or -1.
    auto track = [sfx] {
        // Music that is missing or stopped gives -1, so each check below also proves that
        // something is playing.
        AudioSource* m = sfx->musicAudio();
        if (!m || !m->IsPlaying()) return -1;
        const auto& list = sfx->listBg();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i] == m->Clip()) return static_cast<int>(i);
        return -1;
    };
    game::BattleController* bc = Enter();
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(track(), 1) << "the theme draw";
    bc->Randomizer()->OnClickReveal();
    ASSERT_TRUE(StepTo(bc, Phase::ChooseSide, 6));
    EXPECT_EQ(track(), 1) << "the side choice";
    bc->SelectTheme(1);
    ASSERT_TRUE(StepTo(bc, Phase::DressUp, 5));
    EXPECT_EQ(track(), 1) << "dress-up";
    h.StepSeconds(1.0f);
    bc->ProgressBattle();
    ASSERT_TRUE(h.StepUntil([bc] { return bc->Makeup()->IsEnable(); }, 4));
    EXPECT_EQ(track(), 1) << "makeup";
    bc->ProgressBattle();
    // One step after makeup ends the old track must still play; the change comes later, while the
    // kit leaves.
    h.Step();
    EXPECT_EQ(track(), 1) << "the kit goes away";
    ASSERT_TRUE(h.StepUntil([&] { return track() == 2; }, 4)) << "the show";
    // By the time the show's track is heard the phase has already moved to judging.
    EXPECT_EQ(bc->CurrentPhase(), Phase::Judging);
    ASSERT_TRUE(StepTo(bc, Phase::Result, 90));
    EXPECT_EQ(track(), 2) << "the result";
    bc->OnReplayBattle();
    ASSERT_TRUE(
        h.StepUntil([bc] { return bc->CurrentPhase() == Phase::Draw && game::UserData::BattleCount() == 2; }, 5));
    EXPECT_EQ(track(), 1) << "another battle gets ready again";
}

TEST_F(BattleFlowTest, OnlyTheFirstFiveBattlesAreTrackedAndFavorIsLoggedOnce) {
    // Entering raises the count from 5 to 6, just past the last tracked battle, and the run of
    // battles from 2 to 3, which logs the favor event.
    game::UserData::SetBattleCount(5);
    game::UserData::SetLastScene(2);
    game::UserData::SetBattleConsecutive(2);
    game::BattleController* bc = Enter();
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(game::UserData::BattleCount(), 6);
    EXPECT_EQ(Count("Favor_battle"), 1) << "the third battle in a row";
    // rfind with position 0 matches only at the start of the string, so this rejects any event
    // that begins with the prefix.
    for (const std::string& e : events) EXPECT_NE(e.rfind("Setup_battle_", 0), 0u) << e;
    EXPECT_NE(bc->Randomizer()->Drawn()[0], bc->Randomizer()->Drawn()[1]);
    // Called directly to count a fourth battle in a row without loading the scene again; the event
    // must not repeat.
    bc->CheckBattleConsecutive();
    EXPECT_EQ(game::UserData::BattleConsecutive(), 4);
    EXPECT_EQ(Count("Favor_battle"), 1) << "once for the install";
}

TEST_F(BattleFlowTest, TheDialogueSetAdvancesAndWrapsAfterTen) {
    game::BattleController* bc = Enter();
    ASSERT_NE(bc, nullptr);
    game::UserData::SetCurrentDialogSet(10);
    bc->ShowDialogContent(true);
    EXPECT_EQ(game::UserData::CurrentDialogSet(), 1) << "11 stores 1";
    // The setter itself sends a value past 10 to 1 and does not take a remainder: 42 stores 1, not
    // 2.
    game::UserData::SetCurrentDialogSet(42);
    EXPECT_EQ(game::UserData::CurrentDialogSet(), 1);
}

}  // namespace
}  // namespace pd::test
