#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/VoiceTable.h"

namespace pd {

class MixerDevice;

// Plays through SDL_mixer. Every voice gets its own mixer channel; the
// channel pool doubles when all are busy, so one-shots never steal each
// other's channels.
class MixerBackend final : public VoiceTable {
public:
    using LogFn = std::function<void(const std::string&)>;

    // Opens the default device, then (if allowed) SDL's dummy driver. Null
    // when neither opens or another mixer backend is alive (SDL_mixer is
    // one per process).
    static std::unique_ptr<MixerBackend> Open(bool allowDummy, const LogFn& log);
    ~MixerBackend() override;

    std::string Name() const override;
    bool Prepare(AudioClip& clip, std::string* error) override;
    int ChannelCount() const { return static_cast<int>(owned_.size()); }

protected:
    bool OnStart(Voice& voice) override;
    void OnStop(Voice& voice) override;
    void OnPaused(Voice& voice) override;
    void OnVolume(Voice& voice) override;
    bool HasEnded(const Voice& voice) const override;

private:
    explicit MixerBackend(std::shared_ptr<MixerDevice> device);
    int FreeChannel();
    // A voice on the music stream holds kMusicChannel - its ticket instead of a channel.
    static constexpr int kMusicChannel = -2;
    bool OwnsMusic(const Voice& v) const { return v.channel == kMusicChannel - musicTicket_; }

    std::shared_ptr<MixerDevice> device_;
    std::vector<bool> owned_;  // channel index -> held by a voice
    int musicTicket_ = 0;      // of the voice that started the music last
};

}  // namespace pd
