/*
 * Plays voices through SDL_mixer. Open makes a MixerDevice which the backend and its prepared
 * clips share, so the library closes when the last holder goes. Prepare loads a whole chunk or
 * opens a music stream, and the VoiceTable hooks then take one of two routes by the voice's
 * channel: 0 and up is a mixer channel, below kMusicChannel is a ticket for the one music stream,
 * and -1 is neither.
 */
#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace pd {

// The open SDL_mixer device. Clips' chunks hold it too, so a clip that
// outlives its AudioSystem still frees its samples into an open mixer.
class MixerDevice {
public:
    explicit MixerDevice(std::string driver) : driver_(std::move(driver)) {}
    ~MixerDevice() {
        // Playback halts first, then the teardown runs in the reverse order of TryOpen.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;
    const std::string& Driver() const { return driver_; }

private:
    std::string driver_;
};

namespace {

constexpr int kInitialChannels = 16;

// SDL_mixer is process-wide: at most one backend may own it at a time.
std::weak_ptr<MixerDevice>& LiveDevice() {
    // Weak, so this record does not itself keep the device open.
    static std::weak_ptr<MixerDevice> device;
    return device;
}

std::shared_ptr<MixerDevice> TryOpen(const char* driver, std::string* error) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The override is wanted for this one init only; left in place it would steer later ones.
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // a missing decoder shows up when a clip fails to load
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = Mix_GetError();
        Mix_Quit();
        // Without this the audio subsystem would stay up on the first driver, and the dummy
        // attempt would not get to choose its own.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    return std::make_shared<MixerDevice>(name ? name : "unknown");
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(bool allowDummy, const LogFn& log) {
    // A clip that is still held keeps the device alive, so this can refuse even after the earlier
    // backend is gone.
    if (!LiveDevice().expired()) {
        log("audio: the SDL_mixer device is already in use");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<MixerDevice> device = TryOpen(nullptr, &error);
    if (!device && allowDummy) {
        log("audio: cannot open a sound device (" + error + "); using SDL's dummy audio driver");
        device = TryOpen("dummy", &error);
    }
    if (!device) {
        log("audio: cannot open SDL audio (" + error + ")");
        return nullptr;
    }
    // Has to come before the move below, which empties device.
    LiveDevice() = device;
    return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(device)));
}

MixerBackend::MixerBackend(std::shared_ptr<MixerDevice> device) : device_(std::move(device)) {
    // Sized by what SDL_mixer really allocated, so each index in owned_ is a valid channel.
    owned_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), false);
}

MixerBackend::~MixerBackend() {
    // Must run here: once this destructor is done, the OnStop override can no longer be called.
    StopAll();
}

std::string MixerBackend::Name() const {
    return "SDL_mixer (" + device_->Driver() + ")";
}

bool MixerBackend::Prepare(AudioClip& clip, std::string* error) {
    if (clip.Streamed()) {
        Mix_Music* music = Mix_LoadMUS(clip.Path().c_str());
        if (!music) {
            *error = Mix_GetError();
            return false;
        }
        // A local copy, because naming device_ in the lambda would capture this, and the clip may
        // outlive the backend.
        std::shared_ptr<MixerDevice> device = device_;
        clip.SetMusic(std::shared_ptr<Mix_Music>(music, [device](Mix_Music* m) { Mix_FreeMusic(m); }));
        return true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(clip.Path().c_str(), "rb"), 1);
    if (!chunk) {
        *error = Mix_GetError();
        return false;
    }
    std::shared_ptr<MixerDevice> device = device_;
    clip.SetChunk(std::shared_ptr<Mix_Chunk>(chunk, [device](Mix_Chunk* c) { Mix_FreeChunk(c); }));
    return true;
}

// Only picks a channel. OnStart marks it as owned after playback has begun, so a failed start does
// not use one up.
int MixerBackend::FreeChannel() {
    for (size_t i = 0; i < owned_.size(); ++i) {
        if (!owned_[i]) return static_cast<int>(i);
    }
    const int before = static_cast<int>(owned_.size());
    // With all 16 busy the pool grows to 32, and channel 16, the first new one, is returned.
    const int now = Mix_AllocateChannels(before * 2);
    if (now <= before) return -1;
    owned_.resize(static_cast<size_t>(now), false);
    return before;
}

bool MixerBackend::OnStart(Voice& v) {
    if (v.clip->Streamed()) {
        Mix_Music* music = v.clip->Music();
        if (!music) return false;  // loaded by another backend
        // SDL_mixer has one music stream: the voice playing it before ends here.
        Mix_VolumeMusic(0);
        // Mix_PlayMusic counts plays while Mix_PlayChannel counts repeats, so playing once is 1
        // here and 0 below.
        if (Mix_PlayMusic(music, v.loop ? -1 : 1) != 0) return false;
        if (v.paused) Mix_PauseMusic();
        // Voices are moved after they start, so the music's owner is known by a ticket.
        v.channel = kMusicChannel - ++musicTicket_;
        // OnVolume checks the ticket, so it can raise the music from 0 only now that the voice
        // holds the current one.
        OnVolume(v);
        return true;
    }
    Mix_Chunk* chunk = v.clip->Chunk();
    if (!chunk) return false;  // loaded by another backend
    const int ch = FreeChannel();
    if (ch < 0) return false;
    // Silent until paused or given its volume, so a voice started paused makes no click.
    Mix_Volume(ch, 0);
    if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) return false;
    if (v.paused) Mix_Pause(ch);
    v.channel = ch;
    owned_[static_cast<size_t>(ch)] = true;
    // Comes after channel is set, since OnVolume does nothing while it is -1.
    OnVolume(v);
    return true;
}

void MixerBackend::OnStop(Voice& v) {
    // The first music voice gets -3 and the next -4, after which only -4 owns the stream. A voice
    // that has lost it must not halt its successor.
    if (v.channel <= kMusicChannel) {
        if (OwnsMusic(v)) Mix_HaltMusic();
        v.channel = -1;
        return;
    }
    if (v.channel < 0) return;
    Mix_HaltChannel(v.channel);
    owned_[static_cast<size_t>(v.channel)] = false;
    v.channel = -1;
}

void MixerBackend::OnPaused(Voice& v) {
    if (v.channel <= kMusicChannel) {
        if (!OwnsMusic(v)) return;
        if (v.paused) Mix_PauseMusic();
        else Mix_ResumeMusic();
        return;
    }
    if (v.channel < 0) return;
    if (v.paused) {
        Mix_Pause(v.channel);
    } else {
        Mix_Resume(v.channel);
    }
}

void MixerBackend::OnVolume(Voice& v) {
    if (v.channel <= kMusicChannel) {
        if (OwnsMusic(v)) Mix_VolumeMusic(static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
        return;
    }
    if (v.channel < 0) return;
    // Rounded, not cut off: 0.7 of 128 is 89.6 and becomes 90.
    Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
}

bool MixerBackend::HasEnded(const Voice& v) const {
    // A voice overtaken by newer music counts as ended although the stream is busy. Paused sound
    // still counts as playing in SDL_mixer, so a pause does not end a voice.
    if (v.channel <= kMusicChannel) return !OwnsMusic(v) || Mix_PlayingMusic() == 0;
    return v.channel < 0 || Mix_Playing(v.channel) == 0;
}

}  // namespace pd
