/*
 * Plays the game's sound through four sources made in Awake, using clip lists read from a JSON
 * index. Effects are looked up by position and overlap as one-shots, while music, dialogue and
 * scripted sound each set a clip on their own source and play it. The player's sound setting is
 * applied in two ways: effects test it when asked for, and voices follow a volume that CheckAudio
 * refreshes. Holding is split as well, with CheckPause covering voices and scripted sound and
 * PauseForAd covering music and effects. Without a sound service the sources stay null and playing
 * does nothing.
 */
#include "game/core/SFXManager.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"

namespace pd::game {

// Defined here because the header only declares AudioSource, and unique_ptr needs the full type to
// delete it.
SFXManager::~SFXManager() = default;

void SFXManager::Awake() {
    SetValid(true);
    if (AudioSystem* audio = AudioService::Of(world())) {
        _soundAudio = std::make_unique<AudioSource>(*audio);
        _musicAudio = std::make_unique<AudioSource>(*audio);
        _musicAudio->SetLoop(_musicLoop);
        _dialogAudio = std::make_unique<AudioSource>(*audio);
        _scriptedAudio = std::make_unique<AudioSource>(*audio);
    } else {
        Log::Warning("SFXManager: no sound service; the game plays silently");
    }
    // Reads the index when all three lists are empty, so lists already filled, as by
    // CopyUnregistered, are not replaced.
    if (_listBg.empty() && _listSound.empty() && _listStarSFX.empty() && !_soundIndex.empty()) LoadSoundIndex();
}

void SFXManager::LoadSoundIndex() {
    AudioSystem* audio = AudioService::Of(world());
    if (!audio) return;
    std::string err;
    auto index = Resources::LoadJson(world(), _soundIndex, &err);
    if (!index || !index->is_object()) {
        Log::Error("SFXManager: sound index " + _soundIndex + ".json: " + (index ? "not a JSON object" : err));
        return;
    }
    // Each list is cleared before its field is checked, so a missing or malformed field leaves
    // that list empty and the others are still read.
    auto readList = [&](const char* name, std::vector<AudioClipPtr>& out, bool music) {
        out.clear();
        auto it = index->find(name);
        if (it == index->end() || !it->is_array()) {
            Log::Error("SFXManager: sound index " + _soundIndex + ".json: field \"" + name + "\" is not a list");
            return;
        }
        for (const auto& p : *it) {
            std::string path = p.is_string() ? p.get<std::string>() : std::string();
            const auto file = Resources::FileFor(world(), path, "SFXManager sound index");
            if (!file) {
                Log::Error("SFXManager: sound index " + _soundIndex + ".json: field \"" + name + "\" holds a bad path");
                // If the third entry is bad, index 2 holds null and the fourth entry stays at
                // index 3. Skipping it would shift every later effect to the wrong sound.
                out.push_back(nullptr);  // keep the positions: they are SOUND_INDEX values
                continue;
            }
            out.push_back(music ? audio->LoadMusic(file->string()) : audio->LoadClip(file->string()));
        }
    };
    readList("music", _listBg, true);
    readList("sfx", _listSound, false);
    readList("star", _listStarSFX, false);
    // A wrong count is reported but not refused: SoundAt checks the range on each lookup, so an
    // effect past the end is skipped with a warning.
    if (static_cast<int>(_listSound.size()) != Configs::SOUND_COUNT)
        Log::Warning("SFXManager: sound index lists " + std::to_string(_listSound.size()) + " effects, expected " +
                     std::to_string(Configs::SOUND_COUNT));
}

void SFXManager::Start() {
    // The flag keeps a repeated Start from connecting a second handler. CheckAudio runs below even
    // when there is no game manager, so the volume still matches the saved setting.
    if (!_subscribed) {
        if (GameManager* gm = GameManager::Instance()) {
            gm->OnAudioChange.Connect(this, [this] { CheckAudio(); });
            _subscribed = true;
        }
    }
    CheckAudio();
}

void SFXManager::SetClips(std::vector<AudioClipPtr> bg, std::vector<AudioClipPtr> sound,
                          std::vector<AudioClipPtr> star) {
    _listBg = std::move(bg);
    _listSound = std::move(sound);
    _listStarSFX = std::move(star);
}

// Null means the index is out of range. Otherwise the pointer leads into _listSound, so it must
// not be kept across a change of that list, and the clip it leads to may itself be null after a
// bad index entry.
const AudioClipPtr* SFXManager::SoundAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_listSound.size())) {
        Log::Warning("SFXManager: no effect clip at " + std::to_string(index));
        return nullptr;
    }
    return &_listSound[static_cast<size_t>(index)];
}

bool SFXManager::IsDialogPlaying() const {
    return _dialogAudio && _dialogAudio->IsPlaying();
}

void SFXManager::SetUpMusicBg(int index) {
    // A bad index returns before anything is touched, so the current track plays on.
    if (index < 0 || index >= static_cast<int>(_listBg.size())) {
        Log::Warning("SFXManager: no music track " + std::to_string(index));
        return;
    }
    // The clip is set even when music is switched off, so a later PlayMusic starts the right
    // track.
    if (_musicAudio) _musicAudio->SetClip(_listBg[static_cast<size_t>(index)]);
    PlayMusic();
}

void SFXManager::PlayMusic() {
    // Pending DelayedSound routines belong to this component, so they are stopped here too, even
    // when there is no music source.
    StopAllRoutines(this);
    if (!_musicAudio) return;
    if (UserData::IsMusic()) _musicAudio->Play();
    else _musicAudio->Stop();
}

// Voices are muted by volume instead of being stopped, so a line that is under way can be heard
// again if sound is switched back on.
void SFXManager::CheckAudio() {
    _volume = UserData::IsSound() ? 1.0f : 0.0f;
    if (_dialogAudio) _dialogAudio->SetVolume(_volume);
    if (_scriptedAudio) _scriptedAudio->SetVolume(_volume);
}

void SFXManager::CheckPause() {
    // Any scale other than exactly 1 counts as paused, so slow motion at 0.5 holds the voices as
    // well.
    bool paused = world().time().timeScale != 1.0f;
    for (AudioSource* s : {_scriptedAudio.get(), _dialogAudio.get()}) {
        if (!s) continue;
        if (paused) s->Pause();
        else s->UnPause();
    }
}

void SFXManager::PauseForAd(bool isShowing) {
    for (AudioSource* s : {_musicAudio.get(), _soundAudio.get()}) {
        if (!s) continue;
        if (isShowing) s->Pause();
        else s->UnPause();
    }
}

void SFXManager::PlaySound(Configs::SOUND_INDEX soundIndex, float volume) {
    if (!UserData::IsSound() || !_soundAudio) return;
    if (soundIndex == Configs::SOUND_INDEX::STAR) {
        if (_listStarSFX.empty()) return;
        // The pick is used directly as an index, so the range has to leave out its upper bound:
        // three clips give 0, 1 or 2.
        int pick = Random::Range(0, static_cast<int>(_listStarSFX.size()));
        _soundAudio->PlayOneShot(_listStarSFX[static_cast<size_t>(pick)], volume);
        return;
    }
    if (const AudioClipPtr* clip = SoundAt(static_cast<int>(soundIndex))) _soundAudio->PlayOneShot(*clip, volume);
}

void SFXManager::PlayAudioData(const AudioClipPtr& clip, float volume) {
    if (UserData::IsSound() && _soundAudio) _soundAudio->PlayOneShot(clip, volume);
}

void SFXManager::PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay) {
    if (!UserData::IsSound()) return;
    StartRoutine(this, DelayedSound(static_cast<int>(soundIndex), delay));
}

// The clip is looked up after the wait, so it comes from the list as it stands then.
Routine SFXManager::DelayedSound(int index, float delay) {
    co_await Wait(delay);
    // The setting was checked when the sound was asked for; the star list is not used here.
    if (const AudioClipPtr* clip = SoundAt(index); clip && _soundAudio) _soundAudio->PlayOneShot(*clip, 1.0f);
}

void SFXManager::StopSFXAudio() {
    if (_soundAudio) _soundAudio->Stop();
}

// The sound setting is not tested here: with sound off the line still runs, at the volume 0 set by
// CheckAudio. A new clip takes the place of the one before, which keeps it to one voice at a time.
void SFXManager::PlayDialog(const AudioClipPtr& clip) {
    if (!_dialogAudio) return;
    _dialogAudio->SetClip(clip);
    _dialogAudio->Play();
}

void SFXManager::StopDialog() {
    if (!_dialogAudio) return;
    // The clip is let go as well, so the source does not hold on to a finished line.
    _dialogAudio->SetClip(nullptr);
    _dialogAudio->Stop();
}

// Has its own source, so a scripted sound can run alongside a dialogue line without replacing it.
void SFXManager::PlayScriptedAudio(const AudioClipPtr& clip) {
    if (!_scriptedAudio) return;
    _scriptedAudio->SetClip(clip);
    _scriptedAudio->Play();
}

void SFXManager::StopScriptedAudio() {
    if (!_scriptedAudio) return;
    _scriptedAudio->SetClip(nullptr);
    _scriptedAudio->Stop();
}

void SFXManager::RegisterType() {
    TypeBuilder<SFXManager>("SFXManager")
        .Field("_soundIndex", &SFXManager::_soundIndex)
        .Field("_musicLoop", &SFXManager::_musicLoop);
}

}  // namespace pd::game
