#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace pd {

// Bookkeeping shared by the backends: which voices exist, their volume,
// pause state and position on the clock passed to Update. Subclasses only
// say how a voice is started, changed and found finished.
class VoiceTable : public AudioBackend {
public:
    VoiceId Start(const AudioClipPtr& clip, float volume, bool loop, bool paused) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;
    bool IsActive(VoiceId id) const override;
    bool IsPaused(VoiceId id) const override;
    double Position(VoiceId id) const override;
    void Update(double dtReal) override;
    std::vector<VoiceInfo> Voices() const override;

protected:
    struct Voice {
        AudioClipPtr clip;
        float volume = 1.0f;
        double position = 0.0;
        bool loop = false;
        bool paused = false;
        int channel = -1;  // the mixer's channel; unused by the silent backend
    };

    virtual bool OnStart(Voice& voice) = 0;
    virtual void OnStop(Voice& voice) = 0;
    virtual void OnPaused(Voice& voice) = 0;
    virtual void OnVolume(Voice& voice) = 0;
    virtual bool HasEnded(const Voice& voice) const = 0;

    // Stops every voice; backends call it from their destructor.
    void StopAll();

    std::map<VoiceId, Voice> voices_;

private:
    const Voice* Find(VoiceId id) const;
    VoiceId nextId_ = 1;
};

}  // namespace pd
