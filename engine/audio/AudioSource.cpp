/*
 * Turns a source's calls into voices on the shared backend. main_ is the voice of the clip and
 * oneShots_ holds the others, each with its own scale. An id of 0 or of an ended voice may be
 * passed on freely, because the backend ignores ids it does not know. Ended one-shots stay listed
 * until Prune runs.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace pd {
namespace {

float Clamp01(float v) {
    // std::clamp would let NaN through, so it becomes silence first.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioSource::AudioSource(AudioSystem& system) : backend_(system.Backend()) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    backend_->Stop(main_);
    main_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    backend_->Stop(main_);
    main_ = 0;
    // main_ is already 0 here, so this resumes only the one-shots.
    if (paused_) UnPause();
    main_ = backend_->Start(clip_, volume_, loop_, false);
}

void AudioSource::Stop() {
    backend_->Stop(main_);
    main_ = 0;
    for (const OneShot& s : oneShots_) backend_->Stop(s.id);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
    backend_->SetPaused(main_, true);
    for (const OneShot& s : oneShots_) backend_->SetPaused(s.id, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    backend_->SetPaused(main_, false);
    for (const OneShot& s : oneShots_) backend_->SetPaused(s.id, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    Prune();
    const float scale = Clamp01(volumeScale);
    const VoiceId id = backend_->Start(clip, volume_ * scale, false, paused_);
    // The scale is kept so SetVolume can work the product out again: a 0.5 one-shot on a source at
    // 0.5 plays at 0.25, and at 0.5 once the source goes to 1.
    if (id != 0) oneShots_.push_back({id, scale});
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    backend_->SetVolume(main_, volume_);
    Prune();
    for (const OneShot& s : oneShots_) backend_->SetVolume(s.id, volume_ * s.scale);
}

bool AudioSource::IsPlaying() const {
    return !paused_ && backend_->IsActive(main_);
}

float AudioSource::Time() const {
    return static_cast<float>(backend_->Position(main_));
}

int AudioSource::OneShotCount() const {
    Prune();
    return static_cast<int>(oneShots_.size());
}

void AudioSource::Prune() const {
    std::erase_if(oneShots_, [this](const OneShot& s) { return !backend_->IsActive(s.id); });
}

}  // namespace pd
