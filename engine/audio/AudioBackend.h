#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pd {

// One sound being played: a source's clip or one of its one-shots.
using VoiceId = std::uint64_t;  // 0 is "no voice"; ids are never reused

struct VoiceInfo {
    VoiceId id = 0;
    AudioClipPtr clip;
    float volume = 1.0f;    // effective, 0..1
    double position = 0.0;  // seconds into the clip
    bool loop = false;
    bool paused = false;
};

// What a source needs from the sound output. Internal to engine/audio.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string Name() const = 0;
    // Completes a freshly probed clip for this backend; false with *error set
    // when the backend cannot use the file.
    virtual bool Prepare(AudioClip& clip, std::string* error) = 0;

    virtual VoiceId Start(const AudioClipPtr& clip, float volume, bool loop, bool paused) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    // Playing or paused; false once the clip has run out or was stopped.
    virtual bool IsActive(VoiceId id) const = 0;
    virtual bool IsPaused(VoiceId id) const = 0;
    virtual double Position(VoiceId id) const = 0;
    virtual void Update(double dtReal) = 0;
    virtual std::vector<VoiceInfo> Voices() const = 0;
};

}  // namespace pd
