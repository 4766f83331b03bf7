/*
 * Checks which clips sound, how loud and for how long when the sound manager is driven by play
 * calls, saved sound and music flags, and game manager events. The fixture writes short WAV files,
 * loads them into the harness audio and hands them to the manager, and the tests then step the
 * simulated clock and look at the live voices. Clip file names double as identities, so a voice is
 * recognised by the stem of its path. Most tests step one frame first, because the manager reads
 * the saved sound flag there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

using namespace pd;
using namespace pd::game;
using pd::test::CoreServices;

namespace {

// A sound manager over made-up clips: effects "fx<i>" of 0.3 s, stars "star<i>", music
// tracks "bg<i>", a 1 s dialogue line.
class SFXManagerTest : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array
    // and not a string literal. Each clip is written to disk before it is loaded from the same
    // path.
    SFXManagerTest() {
        char tmpl[] = "/tmp/pd_sfx_XXXXXX";
        dir = mkdtemp(tmpl);
        auto clip = [&](const std::string& name, double seconds) {
            pd::test::WriteWav(dir / (name + ".wav"), seconds);
            return s.harness.audio().LoadClip((dir / (name + ".wav")).string());
        };
        // One clip per sound index, so the clip's number is the enum value: index 27 plays "fx27".
        for (int i = 0; i < Configs::SOUND_COUNT; ++i) sounds.push_back(clip("fx" + std::to_string(i), 0.3));
        for (int i = 0; i < 3; ++i) stars.push_back(clip("star" + std::to_string(i), 0.3));
        for (int i = 0; i < 3; ++i) music.push_back(clip("bg" + std::to_string(i), 4.0));
        line = clip("line", 1.0);
        // The game manager is here as the event hub only: disabled, it never starts the boot.
        s.world().BeginConstruction();
        GameObject* root = s.world().CreateGameObject("GameManager");
        gm = root->AddComponent<GameManager>();
        gm->SetEnabled(false);
        GameObject* go = s.world().CreateGameObject("SFXManager", root->transform());
        sfx = go->AddComponent<SFXManager>();
        // The clips are handed over while construction is still open, so the manager has its lists
        // before the first frame runs.
        sfx->SetClips(music, sounds, stars);
        s.world().EndConstruction();
    }
    // The error_code overload reports a failed removal through ec instead of throwing, which
    // matters because an exception leaving a destructor ends the program.
    ~SFXManagerTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Paths of the clips playing now.
    std::vector<std::string> Playing() {
        std::vector<std::string> out;
        // A voice may carry no clip, and reading its path would then dereference null.
        for (auto& v : s.harness.audio().Voices())
            if (v.clip) out.push_back(std::filesystem::path(v.clip->Path()).stem().string());
        return out;
    }
    bool IsPlaying(const std::string& name) {
        auto p = Playing();
        return std::find(p.begin(), p.end(), name) != p.end();
    }

    // Declared first, so it exists before the constructor body loads clips through it and is
    // destroyed after the clip handles below.
    CoreServices s;
    std::filesystem::path dir;
    std::vector<AudioClipPtr> sounds, stars, music;
    AudioClipPtr line;
    GameManager* gm = nullptr;
    SFXManager* sfx = nullptr;
};

// The flag is cleared before the first frame so that the manager starts out silent. Effects then
// start no voice at all, while a dialogue line gets one at volume 0, so code waiting for the line
// to end keeps its timing.
TEST_F(SFXManagerTest, SoundOffSilencesEffectsButVoicesStillRunTheirLength) {
    UserData::SetIsSound(false);
    s.harness.Step();  // first frame: CheckAudio
    EXPECT_EQ(sfx->volume(), 0.0f);
    sfx->PlaySound(Configs::SOUND_INDEX::COIN, 1);
    sfx->PlayAudioData(sounds[3], 1);
    sfx->PlayDelayedSound(Configs::SOUND_INDEX::FLIP, 0.1f);
    // At 0.2 s a 0.3 s effect would still be sounding and the delayed one would have begun at 0.1
    // s, so an empty list shows that neither started.
    s.harness.StepSeconds(0.2f);
    EXPECT_TRUE(Playing().empty());

    sfx->PlayDialog(line);
    EXPECT_TRUE(sfx->IsDialogPlaying());
    ASSERT_EQ(s.harness.audio().Voices().size(), 1u);
    EXPECT_EQ(s.harness.audio().Voices()[0].volume, 0.0f);
    // The line lasts 1 s: still running at 0.9 s, over at 1.1 s.
    s.harness.StepSeconds(0.9f);
    EXPECT_TRUE(sfx->IsDialogPlaying());
    s.harness.StepSeconds(0.2f);
    EXPECT_FALSE(sfx->IsDialogPlaying());
}

TEST_F(SFXManagerTest, SoundToggleReachesVoicesThroughTheAudioEvent) {
    s.harness.Step();
    sfx->PlayDialog(line);
    EXPECT_EQ(s.harness.audio().Voices()[0].volume, 1.0f);
    UserData::SetIsSound(false);
    gm->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
    EXPECT_EQ(s.harness.audio().Voices()[0].volume, 0.0f);
    EXPECT_TRUE(sfx->IsDialogPlaying());  // it keeps running, silent
    UserData::SetIsSound(true);
    gm->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
    EXPECT_EQ(s.harness.audio().Voices()[0].volume, 1.0f);
}

TEST_F(SFXManagerTest, StarPicksFromTheStarListAndTheDelayedFormPlaysTheEffectList) {
    s.harness.Step();
    // A fixed seed makes the 60 picks repeatable, so the check that all three stars turn up cannot
    // fail by chance on some runs.
    Random::Seed(7);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 60; ++i) {
        sfx->PlaySound(Configs::SOUND_INDEX::STAR, 1);
        for (const std::string& p : Playing()) {
            EXPECT_NE(p, "fx6");
            // The digit after "star" is the clip's index: "star2" counts in seen[2].
            if (p.rfind("star", 0) == 0) seen[static_cast<size_t>(p[4] - '0')]++;
        }
        // Without the stop, clips from earlier rounds would still be playing and be counted again.
        sfx->StopSFXAudio();
    }
    for (int n : seen) EXPECT_GT(n, 0);  // every star clip comes up
    sfx->PlayDelayedSound(Configs::SOUND_INDEX::STAR, 0.25f);
    // The delay is 0.25 s, so nothing sounds at 0.2 s and the effect is heard at 0.3 s, before its
    // own 0.3 s run out.
    s.harness.StepSeconds(0.2f);
    EXPECT_TRUE(Playing().empty());
    s.harness.StepSeconds(0.1f);
    EXPECT_TRUE(IsPlaying("fx6"));
}

TEST_F(SFXManagerTest, EffectsOverlapAtTheirIndex) {
    s.harness.Step();
    sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1);
    sfx->PlaySound(Configs::SOUND_INDEX::REWARD_APPEAR, 0.5f);
    EXPECT_TRUE(IsPlaying("fx0"));
    EXPECT_TRUE(IsPlaying("fx27"));
    sfx->PlaySound(static_cast<Configs::SOUND_INDEX>(40), 1);  // no such clip: nothing
    EXPECT_EQ(Playing().size(), 2u);
}

TEST_F(SFXManagerTest, ATrackChangeDropsAPendingDelayedSound) {
    s.harness.Step();
    sfx->PlayDelayedSound(Configs::SOUND_INDEX::CONFETI, 0.5f);
    s.harness.StepSeconds(0.2f);
    sfx->SetUpMusicBg(1);
    EXPECT_TRUE(IsPlaying("bg1"));
    s.harness.StepSeconds(0.6f);
    EXPECT_FALSE(IsPlaying("fx18"));
    EXPECT_TRUE(sfx->musicAudio()->Loop());
}

TEST_F(SFXManagerTest, MusicOffStopsTheTrack) {
    s.harness.Step();
    sfx->SetUpMusicBg(0);
    EXPECT_TRUE(IsPlaying("bg0"));
    // The saved flag alone is not relied on: PlayMusic is called after each change, and it stops
    // or starts the track to match.
    UserData::SetIsMusic(false);
    sfx->PlayMusic();
    EXPECT_FALSE(IsPlaying("bg0"));
    UserData::SetIsMusic(true);
    sfx->PlayMusic();
    EXPECT_TRUE(IsPlaying("bg0"));
}

TEST_F(SFXManagerTest, PausingHoldsAVoiceMidLineAndResumingContinuesIt) {
    s.harness.Step();
    sfx->SetUpMusicBg(0);
    sfx->PlayDialog(line);
    sfx->PlayScriptedAudio(sounds[5]);
    s.harness.StepSeconds(0.5f);
    gm->PauseGame(true);
    float at = sfx->dialogAudio()->Time();
    EXPECT_NEAR(at, 0.5f, 0.05f);
    for (int i = 0; i < 120; ++i) s.harness.Step();  // 2 s of real time
    EXPECT_TRUE(sfx->dialogAudio()->IsPaused());
    EXPECT_FLOAT_EQ(sfx->dialogAudio()->Time(), at);
    EXPECT_TRUE(sfx->scriptedAudio()->IsPaused());
    EXPECT_TRUE(IsPlaying("bg0"));  // music is not paused
    EXPECT_FALSE(sfx->musicAudio()->IsPaused());
    gm->PauseGame(false);
    EXPECT_TRUE(sfx->IsDialogPlaying());
    // The line was held at 0.5 s, so 0.4 s more brings it to 0.9 s, still running, and another 0.2
    // s takes it past its 1 s end.
    s.harness.StepSeconds(0.4f);
    EXPECT_TRUE(sfx->IsDialogPlaying());
    s.harness.StepSeconds(0.2f);
    EXPECT_FALSE(sfx->IsDialogPlaying());
}

TEST_F(SFXManagerTest, ANewLineCutsTheOldOneAndStopClearsTheClip) {
    s.harness.Step();
    sfx->PlayDialog(line);
    s.harness.StepSeconds(0.5f);
    sfx->PlayDialog(line);
    // A position near zero shows that the second call restarted the line instead of letting the
    // first one run on from 0.5 s.
    EXPECT_LT(sfx->dialogAudio()->Time(), 0.05f);
    sfx->StopDialog();
    EXPECT_FALSE(sfx->IsDialogPlaying());
    EXPECT_EQ(sfx->dialogAudio()->Clip(), nullptr);
    sfx->PlayScriptedAudio(line);
    sfx->StopScriptedAudio();
    EXPECT_EQ(sfx->scriptedAudio()->Clip(), nullptr);
    EXPECT_TRUE(Playing().empty());
}

}  // namespace
