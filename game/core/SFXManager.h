#pragma once
// Every sound of the game goes through here: four sources with separate roles (music,
// overlapping effects, one dialogue voice at a time, one scripted actor's sound), the
// player's sound and music settings, and voices held while the game is paused.
//
// The clip lists come from the baked sound index ("Sounds/index": {"sfx":[...28 paths in
// SOUND_INDEX order...], "star":[...], "music":[home, battle_prep, battle_show]}).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"

namespace pd {
class AudioSource;
}

namespace pd::game {

class SFXManager : public Singleton<SFXManager> {
    PD_COMPONENT(SFXManager)
public:
    SFXManager() = default;
    ~SFXManager() override;

    bool IsDialogPlaying() const;
    void SetUpMusicBg(int index);
    // Drops pending delayed sounds, then plays the music from its start (or stops it when
    // music is off).
    void PlayMusic();
    void CheckAudio();
    // Voices and scripted sounds hold while the time scale is not 1.
    void CheckPause();
    // Behind a full-screen ad the music and the effects hold too; they go on where they were.
    void PauseForAd(bool isShowing);
    void PlaySound(Configs::SOUND_INDEX soundIndex, float volume = 1.0f);
    // Plays on the scene's manager; silent when there is none.
    static void Play(Configs::SOUND_INDEX soundIndex) {
        if (SFXManager* sfx = Instance()) sfx->PlaySound(soundIndex);
    }
    void PlayAudioData(const AudioClipPtr& clip, float volume = 1.0f);
    void PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay);
    void StopSFXAudio();
    void PlayDialog(const AudioClipPtr& clip);
    void StopDialog();
    void PlayScriptedAudio(const AudioClipPtr& clip);
    void StopScriptedAudio();

    // Replaces the clip lists (tests, tools); Awake fills them from the sound index.
    void SetClips(std::vector<AudioClipPtr> bg, std::vector<AudioClipPtr> sound, std::vector<AudioClipPtr> star);
    const std::vector<AudioClipPtr>& listBg() const { return _listBg; }
    const std::vector<AudioClipPtr>& listSound() const { return _listSound; }
    const std::vector<AudioClipPtr>& listStar() const { return _listStarSFX; }
    float volume() const { return _volume; }

    AudioSource* soundAudio() const { return _soundAudio.get(); }
    AudioSource* musicAudio() const { return _musicAudio.get(); }
    AudioSource* dialogAudio() const { return _dialogAudio.get(); }
    AudioSource* scriptedAudio() const { return _scriptedAudio.get(); }

    static void RegisterType();

protected:
    void Awake() override;
    // The loaded clip lists and the volume are not template fields; a copy keeps them.
    void CopyUnregistered(const Component& original) override {
        const auto& o = static_cast<const SFXManager&>(original);
        _listBg = o._listBg;
        _listSound = o._listSound;
        _listStarSFX = o._listStarSFX;
        _volume = o._volume;
    }
    void Start() override;

private:
    Routine DelayedSound(int index, float delay);
    void LoadSoundIndex();
    const AudioClipPtr* SoundAt(int index) const;

    std::string _soundIndex = "Sounds/index";
    bool _musicLoop = true;
    std::vector<AudioClipPtr> _listBg;
    std::vector<AudioClipPtr> _listSound;
    std::vector<AudioClipPtr> _listStarSFX;
    std::unique_ptr<AudioSource> _soundAudio;
    std::unique_ptr<AudioSource> _musicAudio;
    std::unique_ptr<AudioSource> _dialogAudio;
    std::unique_ptr<AudioSource> _scriptedAudio;
    float _volume = 1;
    bool _subscribed = false;
};

}  // namespace pd::game
