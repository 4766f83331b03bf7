#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace pd {

class AudioSystem;

// A player of one clip plus any number of overlapping one-shots. Pause and
// Stop act on both; the source's volume scales every voice it plays.
// Destroying the source silences its voices.
class AudioSource {
public:
    explicit AudioSource(AudioSystem& system);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // A different clip stops the one playing; one-shots go on.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& Clip() const { return clip_; }

    // From the start, cutting a clip still playing; also lifts a pause.
    void Play();
    void Stop();
    // Holds every voice where it is; one-shots started meanwhile wait too.
    void Pause();
    void UnPause();

    // Plays clip over whatever is playing, at volumeScale times the source volume.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // 0..1; applies at once to voices already playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Read when Play starts the clip.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    // The clip (not the one-shots) is running and not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the clip (held while paused); 0 once it has ended or stopped.
    float Time() const;
    int OneShotCount() const;

private:
    struct OneShot {
        VoiceId id;
        float scale;
    };
    void Prune() const;

    std::shared_ptr<AudioBackend> backend_;
    AudioClipPtr clip_;
    VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
};

}  // namespace pd
