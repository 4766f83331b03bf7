/*
 * Plays generated sound files through AudioSource and AudioSystem and checks timing, volume,
 * pausing and clean-up. Most tests use the silent mode, where time moves only when Update is
 * called, so the end of a sound can be predicted to the frame. Sources start and control voices,
 * Update advances and retires them, and Voices() shows what is left. The last two tests run the
 * SDL_mixer backend on a dummy driver. Each system is declared before its sources, because a
 * source still reaches into it when destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/TestSounds.h"

namespace fs = std::filesystem;

namespace pd {
namespace {

// At this step 30 frames make 0.5 s, the length of half.wav; most frame counts below build on
// that.
constexpr float kDt = 1.0f / 60.0f;

// Gives each test its own directory with two ready-made sounds, and a log that collects whatever
// the audio system reports.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time from writing to, or
        // deleting, each other's files.
        dir_ = fs::temp_directory_path() /
               ("pd_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::create_directories(dir_);
        test::WriteWav(dir_ / "half.wav", 0.5, 22050, 1);
        test::WriteWav(dir_ / "one.wav", 1.0, 44100, 2);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The callback captures the fixture, so the system must not outlive the test. It is returned
    // as a temporary and built directly in the caller's variable, so no move takes place.
    AudioSystem MakeSilent() {
        return AudioSystem(AudioSystem::Mode::Silent, [this](const std::string& l) { log_.push_back(l); });
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    static void Step(AudioSystem& audio, int frames) {
        for (int i = 0; i < frames; ++i) audio.Update(kDt);
    }

    fs::path dir_;
    std::vector<std::string> log_;
};

TEST_F(AudioTest, ClipLengthComesFromTheFile) {
    // At 8000 Hz, 1.25 s is 10,000 sample frames. Stereo doubles the samples but not the time; a
    // length that counted both channels would come out as 2.5 s.
    test::WriteWav(dir_ / "odd.wav", 1.25, 8000, 2);
    ASSERT_TRUE(test::WriteOgg(dir_ / "voice.ogg", 0.5, 22050));
    AudioSystem audio = MakeSilent();
    struct Case {
        const char* file;
        double length;
        int frequency;
        int channels;
    };
    const std::vector<Case> cases = {{"half.wav", 0.5, 22050, 1},
                                     {"one.wav", 1.0, 44100, 2},
                                     {"odd.wav", 1.25, 8000, 2},
                                     {"voice.ogg", 0.5, 22050, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AudioClipPtr clip = audio.LoadClip(Path(c.file));
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->Length(), c.length, 1e-6);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Channels(), c.channels);
    }
    // Successful loads are silent: the log is for problems only.
    EXPECT_TRUE(log_.empty());
}

TEST_F(AudioTest, SilentVoiceLastsExactlyItsClip) {
    AudioSystem audio = MakeSilent();
    AudioSource source(audio);
    source.SetClip(audio.LoadClip(Path("half.wav")));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Step(audio, 15);
    EXPECT_NEAR(source.Time(), 0.25f, 1e-4f);
    Step(audio, 14);  // 29 frames: 0.483 s
    EXPECT_TRUE(source.IsPlaying());
    // The voice has to end on this very step: 29 frames are too few, and a 31st must not be
    // needed.
    Step(audio, 1);  // 30 frames: 0.5 s
    EXPECT_FALSE(source.IsPlaying());
    // A finished source reads 0 again instead of staying at the clip's length.
    EXPECT_EQ(source.Time(), 0.0f);
    EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioTest, PauseHoldsTheRemainingTime) {
    AudioSystem audio = MakeSilent();
    AudioSource source(audio);
    source.SetClip(audio.LoadClip(Path("half.wav")));
    source.Play();
    Step(audio, 12);  // 0.2 s in
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // 600 frames are 10 s, twenty times the clip's length; any time leaking through the pause
    // would end the voice.
    Step(audio, 600);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // Frames before and after the pause add up: 12 + 17 = 29 still plays, and one more makes 30
    // and ends it.
    Step(audio, 17);
    EXPECT_TRUE(source.IsPlaying());
    Step(audio, 1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachWithItsOwnVolume) {
    AudioSystem audio = MakeSilent();
    AudioClipPtr half = audio.LoadClip(Path("half.wav"));
    AudioClipPtr one = audio.LoadClip(Path("one.wav"));
    AudioSource effects(audio);
    effects.SetVolume(0.5f);
    // The second argument scales this one voice and is multiplied by the source's volume.
    effects.PlayOneShot(half, 1.0f);
    Step(audio, 15);  // 0.25 s
    effects.PlayOneShot(half, 0.5f);
    effects.PlayOneShot(one, 0.2f);
    EXPECT_EQ(effects.OneShotCount(), 3);
    EXPECT_FALSE(effects.IsPlaying()) << "one-shots are not the source's clip";

    std::vector<float> volumes;
    for (const VoiceInfo& v : audio.Voices()) volumes.push_back(v.volume);
    // The source's 0.5 times 1.0, 0.5 and 0.2, in the order the voices started. Exact comparison
    // works because halving a float loses no precision.
    EXPECT_EQ(volumes, (std::vector<float>{0.5f, 0.25f, 0.1f}));
    // The scale is kept per voice and the product follows the source's current volume, so the
    // three voices change to 1.0, 0.5 and 0.2.
    effects.SetVolume(1.0f);  // reaches voices already playing
    volumes.clear();
    for (const VoiceInfo& v : audio.Voices()) volumes.push_back(v.volume);
    EXPECT_EQ(volumes, (std::vector<float>{1.0f, 0.5f, 0.2f}));

    Step(audio, 15);  // 0.5 s: the first has ended
    EXPECT_EQ(effects.OneShotCount(), 2);
    // The second one-shot started at 0.25 s and lasts 0.5 s. The third would run until 1.25 s,
    // which leaves Stop something to cut off.
    Step(audio, 15);  // 0.75 s: the second too
    EXPECT_EQ(effects.OneShotCount(), 1);
    effects.Stop();
    EXPECT_EQ(effects.OneShotCount(), 0);
    EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioTest, PauseAlsoHoldsOneShotsIncludingNewOnes) {
    AudioSystem audio = MakeSilent();
    AudioClipPtr half = audio.LoadClip(Path("half.wav"));
    AudioSource source(audio);
    source.PlayOneShot(half);
    source.Pause();
    // The pause belongs to the source, not just to voices that already exist, so a one-shot
    // started now is created paused.
    source.PlayOneShot(half);
    Step(audio, 120);
    // A paused one-shot still counts, even after 2 s, four times its length.
    EXPECT_EQ(source.OneShotCount(), 2);
    for (const VoiceInfo& v : audio.Voices()) EXPECT_TRUE(v.paused);
    source.UnPause();
    // Neither voice used up any time before or during the pause, so both need the full 30 frames
    // and end together.
    Step(audio, 30);
    EXPECT_EQ(source.OneShotCount(), 0);
}

TEST_F(AudioTest, PlayCutsTheLineAndStartsOver) {
    AudioSystem audio = MakeSilent();
    AudioSource dialog(audio);
    dialog.SetClip(audio.LoadClip(Path("half.wav")));
    dialog.Play();
    Step(audio, 20);
    // Play on a playing source starts again from zero and replaces its voice rather than adding a
    // second one.
    dialog.Play();
    EXPECT_EQ(dialog.Time(), 0.0f);
    EXPECT_EQ(audio.Voices().size(), 1u);
    // 49 frames after the first Play, the line still runs only because the restart reset its
    // clock.
    Step(audio, 29);
    EXPECT_TRUE(dialog.IsPlaying());
    Step(audio, 1);
    EXPECT_FALSE(dialog.IsPlaying());

    // Play also lifts a pause; a new clip stops the old one.
    dialog.Play();
    dialog.Pause();
    dialog.Play();
    EXPECT_TRUE(dialog.IsPlaying());
    // Changing the clip stops playback but doesn't start the new clip; that takes another Play.
    dialog.SetClip(audio.LoadClip(Path("one.wav")));
    EXPECT_FALSE(dialog.IsPlaying());
    EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioTest, LoopingMusicNeverEnds) {
    AudioSystem audio = MakeSilent();
    AudioSource music(audio);
    music.SetClip(audio.LoadClip(Path("half.wav")));
    music.SetLoop(true);
    music.Play();
    Step(audio, 610);  // 10.1666 s
    EXPECT_TRUE(music.IsPlaying());
    // A pass lasts 30 frames, so 610 frames are 20 full passes and 10 frames into the next, about
    // 0.167 s. The tolerance is wider here because rounding adds up over many steps.
    EXPECT_NEAR(music.Time(), 10.0f / 60.0f, 1e-3f);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioTest, DestroyedSourceSilencesItsVoices) {
    AudioSystem audio = MakeSilent();
    {
        AudioSource source(audio);
        source.SetClip(audio.LoadClip(Path("one.wav")));
        source.Play();
        // Gives the source both kinds of voice, so its destruction has to clear the main clip and
        // the one-shot alike.
        source.PlayOneShot(audio.LoadClip(Path("half.wav")));
        EXPECT_EQ(audio.Voices().size(), 2u);
    }
    // The system lives on after the source; a voice left behind would play with no owner to stop
    // it.
    EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioTest, BadFilesGiveOneErrorAndANullClip) {
    test::WriteBytes(dir_ / "garbage.wav", "this is not a sound");
    // The explicit length keeps the zero bytes, which would otherwise end the string early. The
    // result is a RIFF header that breaks off inside its format chunk.
    std::string brokenWav("RIFF\x10\0\0\0WAVEfmt ", 16);
    brokenWav.append("xx");  // appended, not added: GCC 12 misreads the sum as out of bounds
    test::WriteBytes(dir_ / "broken.wav", brokenWav);
    // Starts with a genuine Ogg signature and continues with filler, so a loader that trusted the
    // first bytes would accept it.
    test::WriteBytes(dir_ / "broken.ogg", std::string("OggS\0\x02", 6) + std::string(200, 'z'));
    test::WriteBytes(dir_ / "empty.ogg", "");
    AudioSystem audio = MakeSilent();
    AudioSource source(audio);
    for (const char* name : {"missing.ogg", "garbage.wav", "broken.wav", "broken.ogg", "empty.ogg"}) {
        SCOPED_TRACE(name);
        log_.clear();
        EXPECT_EQ(audio.LoadClip(Path(name)), nullptr);
        // Asked for twice on purpose: the failure is remembered, so the second call returns null
        // without logging again.
        EXPECT_EQ(audio.LoadClip(Path(name)), nullptr);
        ASSERT_EQ(log_.size(), 1u) << "one line per file, not per attempt";
        EXPECT_NE(log_[0].find(Path(name)), std::string::npos) << log_[0];

        // Null clips go through the normal calls: Play and PlayOneShot do nothing and create no
        // voice, so callers needn't check for a failed load.
        source.SetClip(audio.LoadClip(Path(name)));
        source.Play();
        source.PlayOneShot(nullptr);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.OneShotCount(), 0);
        EXPECT_TRUE(audio.Voices().empty());
    }
}

TEST_F(AudioTest, PathWithoutExtensionFindsOggThenWav) {
    test::WriteWav(dir_ / "click.wav", 0.1, 22050, 1);
    // Both formats exist under one name, so the path reported by the clip tells which was
    // preferred.
    ASSERT_TRUE(test::WriteOgg(dir_ / "both.ogg", 0.3, 22050));
    test::WriteWav(dir_ / "both.wav", 0.1, 22050, 1);
    AudioSystem audio = MakeSilent();
    AudioClipPtr click = audio.LoadClip(Path("click"));
    ASSERT_TRUE(click);
    // The clip reports the file actually found, extension included, not the path that was asked
    // for.
    EXPECT_EQ(click->Path(), Path("click.wav"));
    EXPECT_EQ(audio.LoadClip(Path("click")), click) << "cached by path";
    AudioClipPtr both = audio.LoadClip(Path("both"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Path(), Path("both.ogg"));
    EXPECT_EQ(audio.LoadClip(Path("nothing")), nullptr);
    // Two extensions are possible, yet a failed search gives a single line naming the path as
    // requested.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(Path("nothing")), std::string::npos);
}

// The real backend, on SDL's dummy driver so it runs anywhere. Only what
// does not depend on the wall clock: a 10 s clip never ends during the test.
TEST_F(AudioTest, MixerBackendGrowsChannelsForOverlappingVoices) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::WriteWav(dir_ / "long.wav", 10.0, 22050, 1);
    ASSERT_TRUE(test::WriteOgg(dir_ / "long.ogg", 10.0, 22050));
    // Created after the driver variable is set, because SDL reads it when audio is initialised.
    AudioSystem audio(AudioSystem::Mode::Device, [this](const std::string& l) { log_.push_back(l); });
    // A system that can't open a device falls back to silence; the checks below would then say
    // nothing about the mixer, so the test is skipped.
    if (audio.IsSilent()) GTEST_SKIP() << "no SDL audio here at all";
    EXPECT_NE(audio.BackendName().find("SDL_mixer"), std::string::npos);

    AudioClipPtr clip = audio.LoadClip(Path("long.wav"));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 10.0, 1e-6);
    AudioClipPtr ogg = audio.LoadClip(Path("long.ogg"));
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(ogg->Length(), 10.0, 1e-6);
    EXPECT_EQ(audio.LoadClip(Path("missing.wav")), nullptr);

    AudioSource effects(audio);
    // SDL_mixer starts with 8 channels, so 40 overlapping voices fit only if more are allocated.
    // The clip is long enough that none of them ends by itself.
    for (int i = 0; i < 40; ++i) effects.PlayOneShot(clip, 0.5f);
    audio.Update(kDt);
    EXPECT_EQ(effects.OneShotCount(), 40);

    AudioSource dialog(audio);
    dialog.SetClip(clip);
    dialog.Play();
    EXPECT_TRUE(dialog.IsPlaying());
    dialog.Pause();
    audio.Update(kDt);  // a paused channel must not read as finished
    EXPECT_FALSE(dialog.IsPlaying());
    EXPECT_TRUE(dialog.IsPaused());
    // The 40 one-shots plus the paused line, which keeps its voice while on hold.
    EXPECT_EQ(audio.Voices().size(), 41u);
    dialog.UnPause();
    EXPECT_TRUE(dialog.IsPlaying());

    effects.Stop();
    EXPECT_EQ(effects.OneShotCount(), 0);
    dialog.Stop();
    audio.Update(kDt);
    EXPECT_TRUE(audio.Voices().empty());
}

// Music streams from its file; there is one stream, so a second track ends the first.
TEST_F(AudioTest, MixerBackendStreamsMusicOneTrackAtATime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(test::WriteOgg(dir_ / "long.ogg", 10.0, 22050));
    AudioSystem audio(AudioSystem::Mode::Device, [this](const std::string& l) { log_.push_back(l); });
    if (audio.IsSilent()) GTEST_SKIP() << "no SDL audio here at all";

    AudioClipPtr music = audio.LoadMusic(Path("long.ogg"));
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->Streamed());
    EXPECT_NEAR(music->Length(), 10.0, 1e-6);
    EXPECT_EQ(music->Chunk(), nullptr) << "nothing decoded up front";
    // A streamed track and a decoded clip are cached apart, so loading one never hands back the
    // other, even for the same path.
    EXPECT_NE(audio.LoadClip(Path("long.ogg")), music) << "the same file as a clip is its own object";
    EXPECT_EQ(audio.LoadMusic(Path("missing.ogg")), nullptr);

    AudioSource first(audio), second(audio);
    first.SetClip(music);
    // Looping means the first track can't run out; if it stops, the second one took the stream.
    first.SetLoop(true);
    first.Play();
    first.Pause();
    // An update during the pause checks that a halted stream isn't mistaken for a finished one.
    audio.Update(kDt);
    EXPECT_TRUE(first.IsPaused());
    first.UnPause();
    EXPECT_TRUE(first.IsPlaying());

    // Both sources share one music object, so playback state has to belong to the source and not
    // to the clip.
    second.SetClip(music);
    second.Play();
    audio.Update(kDt);
    EXPECT_TRUE(second.IsPlaying());
    // The source that lost the stream must report that it stopped, although nobody called Stop on
    // it.
    EXPECT_FALSE(first.IsPlaying());
    second.Stop();
    audio.Update(kDt);
    EXPECT_TRUE(audio.Voices().empty());
}

}  // namespace
}  // namespace pd
